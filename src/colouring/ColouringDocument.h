#pragma once

#include "books/PageDecoding.h"
#include "colouring/UndoStep.h"
#include "platform/Picture.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>
#include <optional>

class Filler;

// The painting tools; exactly one is active.
enum class Tool { Bucket, Crayon, Stamp };

// The page a child colours and everything that changes it: the open book's pages and their
// kept colouring, the working picture with its mask, paper and display copy, one step of
// undo and redo, and the active tool with its settings. It knows no widget: every operation
// returns the rectangle of the display copy it changed, for the window to repaint.
class ColouringDocument {
public:
    ColouringDocument();
    ~ColouringDocument();

    // --- The open book ---
    QList<QByteArray> ImageArray;     // each page as the bytes of its picture file
    QList<QByteArray> ImageTempArray; // kept colouring of each page, PNG bytes or empty
    int iImageArray = 0;              // page shown

    // --- The page shown ---
    PicturePtr mPict;   // working picture every tool writes into
    PicturePtr oPict;   // mask: the line art, light pixels white, with a black frame
    PicturePtr pPict;   // paper: the line art with the frame, multiplied into bucket colours
    PicturePtr mBigMap; // display copy the canvas shows; it holds the page as before a step
    QSize canvasSize{797, 624}; // pages are fitted into this box

    // --- The tool and its settings ---
    Tool tool = Tool::Bucket;
    Tool lastTool = Tool::Bucket; // the painting tool a colour choice returns to from stamps
    Colour mColor = 0;
    int iRad = 5;               // crayon radius in pixels
    int iStampSize = 1;         // 0 small, 1 as stored, 2 large
    double iStampRotate = 0.0;  // degrees, a multiple of 5 in 0..355
    PicturePtr stamp;           // the stamp and mask a stamp press draws
    PicturePtr stampMask;
    std::shared_ptr<Filler> mFiller;

    // What a press did: whether the gesture goes on (drags follow), whether it reached the
    // song's next note, and what it changed.
    struct Press {
        bool gesture = true;
        bool playsNote = false;
        QRect changed;
    };
    // `time` is the press's event time in milliseconds; a press without one is never part
    // of a double-click.
    Press press(int x, int y, std::optional<qint64> time = std::nullopt);
    // Two presses of one tool this close in time and place are one gesture, a double-click:
    // the second joins the first's undo step. The window sets the platform's values.
    int doubleClickInterval = 400; // milliseconds
    int doubleClickDistance = 5;   // pixels along either axis
    // A crayon drag: dabs along the segment from the last point of the stroke.
    QRect drag(int x, int y);

    // --- Undo ---
    QRect loadUndo();
    QRect loadRedo();
    void resetUndo();
    bool canUndo() const { return !pUndo.isEmpty(); }
    bool canRedo() const { return !pRedo.isEmpty(); }
    // Pixels each step keeps: what undo costs in memory.
    qint64 undoArea() const { return pUndo.area(); }
    qint64 redoArea() const { return pRedo.area(); }

    // --- Pages ---
    // Makes these pages the open document and shows the first; nothing changes when none
    // of them can be shown.
    bool openPages(const QList<QByteArray>& pages);
    // Makes one picture file the open document; bytes that give no picture change nothing.
    bool openPicture(const QByteArray& bytes);
    // Why the page last shown or opened has no picture (None when it has one).
    pages::PageProblem pageProblem() const { return m_problem; }
    // Shows page `index` from its kept colouring or its picture; returns what changed.
    QRect LoadImageFromArray(int index);
    QRect goBack();
    QRect goForward();
    // The page shown loses its colouring; one undo step brings it back.
    QRect doClear();
    void saveTempImage();
    void clearTempImage();
    // The display copy as paper shows it: the frame whitened. Null with nothing shown.
    PicturePtr printCopy() const;
    // Whether the page shown has a picture (pages that do not decode show none).
    bool hasPicture() const { return mPict && oPict; }

    // After a change of the whole page the display copy shares the working picture's pixels;
    // this gives it its own, off the path from a click to the screen.
    void settle();
    bool needsSettling() const { return mBigMap && !mBigMap->image().isDetached(); }
    // Brings the display copy up to date with the working picture inside `changed`.
    void UpdateBigMap(const QRect& changed);
    void UpdateBigMap();
    // The display copy could not be made (out of memory): the window tells the user once.
    bool takeMemoryFailure();

private:
    QRect stepTo(int index);
    QRect showPage(const QByteArray& page, const QByteArray& saved);
    PicturePtr decodePaper(const QByteArray& page, const PicturePtr& working);
    QRect install(const PicturePtr& working, const PicturePtr& paper);
    // The working picture changed inside `rect`: the display copy follows, and the step is
    // kept for undo when any pixel really changed.
    bool commit(QRect rect);
    bool commitWholePage(QRect changed);
    void keepForUndo(QRect rect, QImage before);
    QRect restore(UndoStep& step, UndoStep& opposite);
    QRect dab(QPoint at);
    QRect pageArea() const;

    // The press a double-click's second press would join.
    struct LastPress {
        Tool tool = Tool::Bucket;
        QPoint at;      // where the gesture's first press landed
        qint64 time = 0;
        bool keptStep = false; // the undo step is this gesture's
    };
    bool joinsLastPress(QPoint at, std::optional<qint64> time) const;

    UndoStep pUndo;
    UndoStep pRedo;
    bool m_strokeKept = false;  // the stroke under way already has its undo step
    std::optional<LastPress> m_lastPress; // forgotten by undo, redo and anything that resets them
    QPoint m_lastPoint;
    bool m_pageChanged = false; // the page changed since it was shown or kept
    bool m_memoryFailed = false;
    pages::PageProblem m_problem = pages::PageProblem::None;
};
