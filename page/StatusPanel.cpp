/*
 * Shows a label's text as one line of plain text, one font line high, for a status-bar panel.
 * OneLine collapses breaks, controls and blanks, Line caps that at MaxShownLength, and ShownText
 * elides it to the margin-inset rectangle that paintEvent draws into, bypassing QLabel's own text
 * layout. event shows the raw text as a tool tip only when ShownText differs from the whole single
 * line.
 */
#include "page/StatusPanel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace plovane {

namespace {

const QChar kEllipsis(0x2026);

bool IsBreakOrControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control ||
           c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
}

}  // namespace

QString OneLine(const QString& text) {
    QString line;
    line.reserve(text.size());
    bool blank = true;  // no blank leads
    for (const QChar c : text) {
        if (IsBreakOrControl(c) || c.isSpace()) {
            // Only the first character of a run adds a space, and none comes before the first
            // visible character; "\ta \n\n b" gives "a b".
            if (!blank) line += QLatin1Char(' ');
            blank = true;
        } else {
            line += c;
            blank = false;
        }
    }
    // A trailing run leaves one space, removed here; text made only of blanks gives an empty
    // string.
    if (line.endsWith(QLatin1Char(' '))) line.chop(1);
    return line;
}

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);  // a panel may show markup, which must never be rendered
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString StatusPanel::Line() const {
    QString line = OneLine(text());
    // A 2000-character line becomes its first 1024 characters plus the ellipsis.
    if (line.size() > MaxShownLength) line = line.left(MaxShownLength) + kEllipsis;
    return line;
}

QRect StatusPanel::TextRect() const {
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QString StatusPanel::ShownText() const {
    // qMax keeps a too-narrow panel from passing a negative width.
    return fontMetrics().elidedText(Line(), Qt::ElideRight, qMax(0, TextRect().width()));
}

QString StatusPanel::ToolTipText() const {
    // Compared with the uncapped line, so a capped Line always gets a tip.
    if (ShownText() == OneLine(text())) return QString();
    QString tip = text().left(MaxToolTipLength).trimmed();
    tip.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (text().size() > MaxToolTipLength) tip += kEllipsis;
    return tip;
}

QSize StatusPanel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // Wide enough for a tag name or a position; a longer text takes what room the bar gives.
    const int width = qMin(metrics.horizontalAdvance(Line()), metrics.averageCharWidth() * 24);
    const int m = margin() * 2 + frameWidth() * 2;
    return QSize(width + m, metrics.height() + m);
}

QSize StatusPanel::minimumSizeHint() const {
    const int m = margin() * 2 + frameWidth() * 2;
    return QSize(fontMetrics().horizontalAdvance(kEllipsis) + m, fontMetrics().height() + m);
}

bool StatusPanel::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QLabel::event(event);
    const QString tip = ToolTipText();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // As rich text the tip wraps at the screen's width instead of running off it.
    QToolTip::showText(
        static_cast<QHelpEvent*>(event)->globalPos(),
        QStringLiteral("<p style='white-space:pre-wrap'>") + tip.toHtmlEscaped() + QStringLiteral("</p>"),
        this);
    return true;
}

void StatusPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    // Draws with the label's alignment, mirrored for right-to-left layouts, and with the disabled
    // palette when the panel is disabled.
    style()->drawItemText(&painter, TextRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), ShownText(), foregroundRole());
}

}  // namespace plovane
