// page/StatusPanel.h — one panel of a status bar: a single line of plain text that never makes the
// bar taller or wider, however long the text or however many lines it holds.
#pragma once
#include <QLabel>
#include <QString>

namespace plovane {

// The text as one line: line breaks, tabs and other control characters become blanks, and each run
// of blanks one blank; none leads or trails.
QString OneLine(const QString& text);

// A QLabel whose text (QLabel::text, set with setText as usual) is kept as given and shown as one
// line of plain text, elided on the right to the panel's width. Its height is one line of its font.
// Hovering shows the text, cut to MaxToolTipLength characters, as a tool tip.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    // The most characters of the text one line can be asked to show; no panel is wider than that.
    static constexpr qsizetype MaxShownLength = 1024;
    static constexpr qsizetype MaxToolTipLength = 1000;

    explicit StatusPanel(QWidget* parent = nullptr);

    // The line the panel shows at its present width.
    QString ShownText() const;
    // The tool tip's text: the text with its line breaks, cut with "…" after MaxToolTipLength
    // characters; empty when the whole text shows.
    QString ToolTipText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect TextRect() const;
    QString Line() const;  // OneLine of the text, cut after MaxShownLength characters
};

}  // namespace plovane
