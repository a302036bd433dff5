// sourceeditor/SourcePrinter.h — printing the source editor's text: fixed margins, a header with the
// title and a footer with the page number in Arial 10 pt, tabs 8 wide, the highlighting scheme's
// colours on a white page.
#pragma once
#include <Qsci/qsciprinter.h>

#include <QFont>
#include <QMarginsF>
#include <QString>

namespace plovane {

class TSynEdit;

class TSourcePrinter : public QsciPrinter {
public:
    // Millimetres from the paper's edges: the text, and the header's top and the footer's bottom.
    static constexpr QMarginsF TextMargins{25, 25, 15, 25};  // left, top, right, bottom
    static constexpr qreal HeaderMargin = 15;
    static constexpr qreal FooterMargin = 15;
    static constexpr int TabWidth = 8;

    explicit TSourcePrinter(PrinterMode mode = ScreenResolution);

    // Sets the margins and the whole-paper mode again; a print dialog may have reset them.
    void ApplyPageSetup();
    void SetTitle(const QString& text) { title = text; }
    QFont HeaderFont() const { return headerFont; }
    // The text's rectangle on a page of the given size, in device pixels.
    QRect TextArea(const QRect& paper) const;

    // Prints the whole text with tabs TabWidth wide on white; the editor's own settings come back
    // afterwards. False when printing failed.
    bool Print(TSynEdit& editor);

protected:
    void formatPage(QPainter& painter, bool drawing, QRect& area, int page) override;

private:
    int Pixels(qreal millimetres) const;

    QString title;
    QFont headerFont;
};

}  // namespace plovane
