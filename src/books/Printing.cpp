/*
 * Prints one page picture on one sheet, either to a printer or to a file. printPicture chooses the
 * path by whether the printer has an output file name; both paths draw through drawFitted at the
 * top left, at the size fitExactly gives. The file path builds the whole PDF in a memory buffer
 * with the printer's page set-up, requires it to end with "%%EOF", writes it atomically and
 * compares what reads back. doPrint gets the printer first and only then the page, and names the
 * file in its failure message.
 */
#include "books/Printing.h"

#include "app/modUsefulFunctions.h"
#include "languages/modLanguages.h"
#include "platform/Services.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace printing {

namespace {

void drawFitted(QPainter& painter, QSizeF area, const QImage& image)
{
    // Drawn scaled by the painter: no page-sized picture is made.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), fitExactly(QSizeF(image.size()), area)), image);
}

bool printToPrinter(QPrinter& printer, const QImage& image)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    drawFitted(painter, QSizeF(printer.width(), printer.height()), image);
    // Success needs both the painter to finish and the printer to report no error afterwards;
    // either can fail alone.
    return painter.end() && printer.printerState() != QPrinter::Error;
}

// The printer's own file output reports nothing when the disk fills: the document is made
// here with the same page set-up, then written and read back.
bool printToFile(QPrinter& printer, QImage image)
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        if (!buffer.open(QIODevice::WriteOnly))
            return false;
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(printer.pdfVersion());
        writer.setResolution(printer.resolution());
        if (!writer.setPageLayout(printer.pageLayout()))
            return false;
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        // The printer's grey setting is applied to the picture itself; `image` is this function's
        // own copy, so the caller's picture is untouched.
        if (printer.colorMode() == QPrinter::GrayScale)
            image = image.convertToFormat(QImage::Format_Grayscale8);
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        drawFitted(painter, QSizeF(writer.width(), writer.height()), image);
        if (!painter.end())
            return false;
    }
    // A buffer whose trimmed end is not the "%%EOF" marker was not finished by the writer, and
    // nothing is written.
    if (!pdf.trimmed().endsWith("%%EOF"))
        return false;
    const QString path = printer.outputFileName();
    if (!modUsefulFunctions::writeFileAtomically(path, pdf))
        return false;
    QFile back(path);
    // Size is checked first, so a short file fails without reading its contents.
    if (!back.open(QIODevice::ReadOnly) || back.size() != pdf.size())
        return false;
    return back.readAll() == pdf && back.error() == QFileDevice::NoError;
}

} // namespace

QSizeF fitExactly(QSizeF picture, QSizeF area)
{
    // Sides below 1 count as 1, so an empty picture cannot divide by zero.
    const double w = qMax(1.0, picture.width());
    const double h = qMax(1.0, picture.height());
    // Compared crosswise so the side that limits is met exactly, without rounding.
    if (w * area.height() >= h * area.width())
        return QSizeF(area.width(), h * area.width() / w);
    // Height limits here: a 200×400 picture in a 100×100 area gives 50×100; a 400×200 picture took
    // the branch above and gave 100×50.
    return QSizeF(w * area.height() / h, area.height());
}

bool printPicture(QPrinter& printer, const Picture& page)
{
    const QImage image = page.toDisplayImage();
    // A non-empty output file name means the dialog chose a file rather than a printer.
    if (!printer.outputFileName().isEmpty())
        return printToFile(printer, image);
    return printToPrinter(printer, image);
}

void doPrint(QWidget* parent, const std::function<PicturePtr()>& page)
{
    std::unique_ptr<QPrinter> printer = platform::services().printDialog(parent);
    // No printer means nothing is printed and `page` is never called.
    if (!printer)
        return;
    const PicturePtr printed = page();
    if (!printed)
        return;
    if (printPicture(*printer, *printed))
        return;
    QString text = modLanguages::getCaption(QStringLiteral("MSG_PRINTFAILED"));
    // For a file, its path is added on a new line after the message.
    if (!printer->outputFileName().isEmpty())
        text += QLatin1Char('\n') + printer->outputFileName();
    platform::services().messageBox(text);
}

} // namespace printing
