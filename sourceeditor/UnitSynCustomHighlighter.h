// sourceeditor/UnitSynCustomHighlighter.h — the scheme editor: per syntax element its colours (a
// 16-colour grid, left click foreground, right click background), bold, italic and underline.
// Changes act on the live scheme, so every editor showing it redraws at once; Cancel reads the
// scheme back from the store, which holds what it was when the dialog opened.
#pragma once
#include <QDialog>
#include <QWidget>
#include <array>

#include "platform/RegistryStore.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace plovane {

class THighlightScheme;
class TSynEdit;

// The 16 colours of the default palette in 4 rows of 4, each with an optional foreground mark
// ("FG") and background mark ("BG").
class TColorGrid : public QWidget {
    Q_OBJECT
public:
    explicit TColorGrid(QWidget* parent = nullptr);
    static const std::array<QColor, 16>& Palette();
    static int IndexOf(const QColor& colour);  // -1 when it is none of the 16

    int ForegroundIndex() const { return foreground; }
    int BackgroundIndex() const { return background; }
    // Setting a mark emits Changed unless the notification is off.
    void SetForegroundIndex(int index);
    void SetBackgroundIndex(int index);
    bool ClickEnabled = true;  // the change notification

    QSize sizeHint() const override;

signals:
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect CellRect(int index) const;
    int foreground = -1;
    int background = -1;
};

class TFormSynCustomHighlighter : public QDialog {
    Q_OBJECT
public:
    explicit TFormSynCustomHighlighter(QWidget* parent = nullptr, RegistryStore store = RegistryStore());

    // Stores the scheme as it is, captions the dialog with its filter and lists its elements.
    void Fill(THighlightScheme& scheme);
    void ShowElement(int index);

    void CheckStyleClick(QCheckBox* box, int bit);
    void CheckForegroundClick();
    void CheckBackgroundClick();
    void ColorGridChange();
    void ButtonDefaultClick();
    void reject() override;  // Cancel and the close box: the scheme as stored

    QListWidget* ListElements = nullptr;
    QCheckBox* CheckBold = nullptr;
    QCheckBox* CheckItalic = nullptr;
    QCheckBox* CheckUnderline = nullptr;
    QCheckBox* CheckForeground = nullptr;
    QCheckBox* CheckBackground = nullptr;
    TColorGrid* ColorGrid = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonDefault = nullptr;

private:
    int Current() const;
    void SyncUseDefaults();

    RegistryStore Store;
    THighlightScheme* Scheme = nullptr;
};

// The scheme editor for the editor's current scheme; true when the user left with OK.
bool EditScheme(TSynEdit& editor);

}  // namespace plovane
