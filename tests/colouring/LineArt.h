#pragma once

// Line art drawn from a seed for the fill engine's oracle test and benchmark: closed
// shapes (ellipses, boxes, stars, blobs) in black lines with soft edges, like a scanned
// colouring page. With narrow set, thin strokes and corridors a few pixels wide are added.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <random>

namespace lineart {

inline QImage draw(int w, int h, unsigned seed, bool narrow = false, qreal penWidth = 5.0)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    std::mt19937 gen(seed);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); };
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    const double scale = std::min(w, h);
    // The same number of shapes at every size, so a page looks alike at any scale.
    const int shapes = 14;
    for (int i = 0; i < shapes; ++i) {
        const QPointF c(uni(0, w), uni(0, h));
        const double r = uni(0.03, 0.18) * scale;
        qreal width = penWidth;
        if (narrow && i % 3 == 0)
            width = uni(0.8, 2.0);
        p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        switch (i % 5) {
        case 0:
            p.drawEllipse(c, r, r * uni(0.4, 1.0));
            break;
        case 1:
            p.drawRect(QRectF(c.x() - r, c.y() - r * 0.7, 2 * r, 1.4 * r));
            break;
        case 2: {
            QPainterPath star;
            const int points = 5 + i % 3;
            for (int k = 0; k < 2 * points; ++k) {
                const double a = M_PI * k / points + uni(-0.05, 0.05);
                const double rr = k % 2 ? r * 0.45 : r;
                const QPointF q(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
                k ? star.lineTo(q) : star.moveTo(q);
            }
            star.closeSubpath();
            p.drawPath(star);
            break;
        }
        case 3: {
            QPainterPath blob;
            const int n = 6;
            QPointF pts[n];
            for (int k = 0; k < n; ++k) {
                const double a = 2 * M_PI * k / n;
                const double rr = r * uni(0.5, 1.0);
                pts[k] = QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
            }
            blob.moveTo((pts[0] + pts[1]) / 2);
            for (int k = 1; k <= n; ++k)
                blob.quadTo(pts[k % n], (pts[k % n] + pts[(k + 1) % n]) / 2);
            blob.closeSubpath();
            p.drawPath(blob);
            break;
        }
        default:
            p.drawRoundedRect(QRectF(c.x() - r, c.y() - r / 2, 2 * r, r), r / 4, r / 4);
            break;
        }
    }
    if (narrow) {
        // Corridors: pairs of strokes 1 to 4 pixels apart, straight and curved.
        p.setPen(QPen(Qt::black, 1.5));
        for (int i = 0; i < 8; ++i) {
            const QPointF a(uni(0, w), uni(0, h));
            const QPointF b(uni(0, w), uni(0, h));
            const double gap = uni(2.5, 5.5);
            const QPointF normal = QPointF(-(b - a).y(), (b - a).x()) / std::hypot((b - a).x(), (b - a).y());
            QPainterPath path;
            path.moveTo(a);
            path.quadTo(QPointF(uni(0, w), uni(0, h)), b);
            p.drawPath(path);
            p.drawPath(path.translated(normal * gap));
        }
    }
    return img;
}

} // namespace lineart
