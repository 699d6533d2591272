#!/usr/bin/python3
"""Tests of the region labelling and the page checker.

    /usr/bin/python3 -m unittest discover -s tools/patterns -p 'test_*.py'
"""
import contextlib
import io
import os
import sys
import tempfile
import unittest

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_pages  # noqa: E402
from pagekit import (EDGE_DARK_MAX, EDGE_LIGHT_MIN, FRAME, H, W, Page, circle,  # noqa: E402
                     fill_small_regions, label_regions, smooth_edges)


def grid(rows):
    return np.array([[c == "." for c in r] for r in rows])


class Labelling(unittest.TestCase):
    CASES = [
        # (picture, region sizes) -- "." is white, "#" is line
        (["...", "...", "..."], [9]),
        ([".#.", ".#.", ".#."], [3, 3]),
        ([".#", "#."], [1, 1]),                      # diagonal neighbours are apart
        (["..#..", "#.#.#", "..#.."], [5, 5]),
        (["#####", "#...#", "#.#.#", "#...#", "#####"], [8]),  # ring around a post
        (["..#..", ".#.#.", "..#.."], [1, 5, 5]),    # closed diamond holds one pixel
        (["#..#..#", "#..#..#", "#.....#"], [13]),   # two arms joined below
    ]

    def test_region_sizes(self):
        for rows, sizes in self.CASES:
            with self.subTest(rows=rows):
                _, _, areas = label_regions(grid(rows))
                self.assertEqual(sorted(areas.values()), sorted(sizes))

    def test_small_regions_are_painted(self):
        white = grid(["..#.......", "..#.......", "###......."])
        self.assertEqual(fill_small_regions(white, min_area=5), 1)
        self.assertFalse(white[:2, :2].any())
        self.assertTrue(white[:, 3:].all())


class Smoothing(unittest.TestCase):
    def shapes(self):
        """(name, bool line mask) pages small enough to smooth quickly."""
        out = []
        im = Image.new("1", (120, 90), 0)
        ImageDraw.Draw(im).line([(5, 80), (115, 10)], fill=1, width=6)      # a slanted line
        out.append(("slant", np.array(im, bool)))
        im = Image.new("1", (120, 90), 0)
        ImageDraw.Draw(im).ellipse([20, 10, 100, 80], outline=1, width=5)   # a ring
        out.append(("ring", np.array(im, bool)))
        im = Image.new("1", (120, 90), 0)
        ImageDraw.Draw(im).rectangle([30, 20, 90, 70], outline=1, width=7)  # square corners
        out.append(("box", np.array(im, bool)))
        return out

    def test_threshold_keeps_structure(self):
        for name, black in self.shapes():
            with self.subTest(shape=name):
                grey = smooth_edges(black)
                self.assertTrue(((grey <= EDGE_DARK_MAX) == black).all())
                self.assertTrue(((grey >= EDGE_LIGHT_MIN) == ~black).all())

    def test_curves_get_grey_edges(self):
        for name, black in self.shapes()[:2]:
            with self.subTest(shape=name):
                grey = smooth_edges(black)
                between = ((grey > 16) & (grey < 240)).sum()
                self.assertGreater(between, 40)


class Checker(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        p = Page()
        p.outline(circle(W / 2, H / 2, 300))
        p.line([(-20, H / 2), (W + 20, H / 2)])
        white, _ = p.finish()
        self.good = np.where(white, 255, 0).astype(np.uint8)

    def tearDown(self):
        self.tmp.cleanup()

    def problems(self, array):
        path = os.path.join(self.tmp.name, "01.png")
        Image.fromarray(array).save(path)
        return check_pages.check_page(path, 3, 60)

    def test_good_page(self):
        problems, count = self.problems(self.good)
        self.assertEqual(problems, [])
        self.assertEqual(count, 4)

    def test_faults_are_found(self):
        def gap(a):
            a[400:430, :FRAME] = 255

        def speck(a):
            a[100:112, 100:112] = 0
            a[103:109, 103:109] = 255

        def hairline(a):
            im = Image.fromarray(a)
            ImageDraw.Draw(im).line([(200, 200), (500, 260)], fill=0, width=2)
            a[:] = np.asarray(im)

        def stray_grey(a):
            a[150:153, 150:170] = 128

        def too_few(a):
            a[20:H - 20, 20:W - 20] = 255

        cases = [(gap, "frame"), (speck, "under 250"), (hairline, "thinner"),
                 (stray_grey, "grey"), (too_few, "regions, wanted")]
        for damage, words in cases:
            with self.subTest(damage=damage.__name__):
                a = self.good.copy()
                damage(a)
                problems, _ = self.problems(a)
                self.assertTrue(any(words in p for p in problems), problems)

    def test_wrong_size(self):
        problems, _ = self.problems(np.full((300, 400), 255, np.uint8))
        self.assertTrue(problems and "size" in problems[0])

    def check_folder(self):
        with contextlib.redirect_stdout(io.StringIO()):
            return check_pages.main(["check", self.tmp.name])

    def test_book_folder(self):
        for n in ("01.png", "02.png"):
            Image.fromarray(self.good).save(os.path.join(self.tmp.name, n))
        self.assertEqual(self.check_folder(), 1)   # the same picture twice
        os.remove(os.path.join(self.tmp.name, "02.png"))
        self.assertEqual(self.check_folder(), 0)
        os.rename(os.path.join(self.tmp.name, "01.png"), os.path.join(self.tmp.name, "02.png"))
        self.assertEqual(self.check_folder(), 1)   # numbering does not start at 01


if __name__ == "__main__":
    unittest.main()
