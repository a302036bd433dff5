/*
 * Prints the editor's text through QsciPrinter with fixed millimetre margins, a title header and a
 * page-number footer. The constructor and ApplyPageSetup put the printer in whole-paper mode with
 * TextMargins. QsciPrinter calls formatPage for each page, which narrows the page to the text area
 * and draws the header and footer in the margins. Print swaps in its own tab width and colour
 * mode, prints the whole range, then restores the editor's settings.
 */
#include "sourceeditor/SourcePrinter.h"

#include <QPainter>
#include <cmath>

#include "components/SynEdit.h"

namespace plovane {

TSourcePrinter::TSourcePrinter(PrinterMode mode)
    : QsciPrinter(mode), headerFont(QStringLiteral("Arial"), 10) {
    setColorMode(QPrinter::Color);
    ApplyPageSetup();
}

void TSourcePrinter::ApplyPageSetup() {
    setFullPage(true);  // the margins are kept here, so header and footer can go inside them
    setPageMargins(TextMargins, QPageLayout::Millimeter);
}

// Rounds millimetres to device pixels at 25.4 mm per inch; at 1200 dpi, 25 mm gives 25 * 1200 /
// 25.4 = 1181.1, so 1181.
int TSourcePrinter::Pixels(qreal millimetres) const {
    return static_cast<int>(std::lround(millimetres * resolution() / 25.4));
}

QRect TSourcePrinter::TextArea(const QRect& paper) const {
    return paper.adjusted(Pixels(TextMargins.left()), Pixels(TextMargins.top()), -Pixels(TextMargins.right()),
                          -Pixels(TextMargins.bottom()));
}

// The area is narrowed on every call, drawing or not, so the measuring pass and the painting pass
// use the same text rectangle. The header hangs HeaderMargin below the paper's top and the footer
// sits FooterMargin above its bottom, both spanning the text's width.
void TSourcePrinter::formatPage(QPainter& painter, bool drawing, QRect& area, int page) {
    const QRect paper = area;
    area = TextArea(paper);
    if (!drawing) return;
    painter.save();
    // The font is rebuilt for the painter's device, so its point size is measured at the printer's
    // resolution.
    painter.setFont(QFont(headerFont, painter.device()));
    painter.setPen(Qt::black);
    const int height = painter.fontMetrics().height();
    const QRect header(area.left(), paper.top() + Pixels(HeaderMargin), area.width(), height);
    const QRect footer(area.left(), paper.bottom() - Pixels(FooterMargin) - height, area.width(), height);
    painter.drawText(header, Qt::AlignLeft | Qt::AlignTop, title);
    painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Page %1").arg(page));
    painter.restore();
}

bool TSourcePrinter::Print(TSynEdit& editor) {
    const int tabWidth = editor.tabWidth();
    const long colourMode = editor.SendScintilla(QsciScintillaBase::SCI_GETPRINTCOLOURMODE);
    editor.setTabWidth(TabWidth);
    editor.SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE,
                         static_cast<unsigned long>(QsciScintillaBase::SC_PRINT_COLOURONWHITE));
    // The default bounds cover every line, and a zero result counts as failure; the editor's
    // settings are restored in either case.
    const bool printed = printRange(&editor) != 0;
    editor.SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE, static_cast<unsigned long>(colourMode));
    editor.setTabWidth(tabWidth);
    return printed;
}

}  // namespace plovane
