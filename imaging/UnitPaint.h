// imaging/UnitPaint.h — the image editor "Quenlock Paint": tools, two colours, a palette, pen
// widths, zoom, effects and undo over one picture (imaging/PaintDocument.h).
#pragma once
#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <array>
#include <functional>
#include <vector>

#include "imaging/ImageViews.h"
#include "imaging/PaintDocument.h"

namespace plovane {

// A colour swatch that reports which button pressed it.
class ColorSwatch : public QFrame {
    Q_OBJECT
public:
    explicit ColorSwatch(const QColor& colour, QWidget* parent = nullptr);
    void SetColor(const QColor& colour);
    QColor Color() const { return Colour; }
    std::function<void(Qt::MouseButton)> OnPressed;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor Colour;
};

// The document's picture on screen, shown without a copy; the pointer goes to the handlers.
class PaintImageArea : public ZoomedImageView {
    Q_OBJECT
public:
    PaintImageArea(const PaintDocument& document, QWidget* parent = nullptr);
    const QImage& Image() const override { return Document.Image(); }
    std::function<void(QMouseEvent*)> OnPress;
    std::function<void(QMouseEvent*)> OnMove;
    std::function<void(QMouseEvent*)> OnRelease;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const PaintDocument& Document;
};

class TFormBitmapPaint : public QDialog {
    Q_OBJECT
public:
    explicit TFormBitmapPaint(QWidget* parent = nullptr);
    ~TFormBitmapPaint() override;

    // The picture to edit, at 32 bits per pixel, with an empty undo list.
    void Load(const QImage& picture);
    PaintDocument& Document() { return Doc; }

    void SelectTool(PaintTool tool);
    void ZoomChange(int exponent);
    // While panning, the left button drags the view instead of drawing.
    void SetPanning(bool panning);
    bool Panning() const { return PanningOn; }
    // Shows the picture again after a change of the document.
    void RefreshImage();

    // Adds a File menu that opens and saves picture files, and makes OK save: the editor runs on
    // its own. The file is opened when it exists (a file that cannot be read is reported and a new
    // white picture shown); a name that does not exist yet is where Save writes the new picture.
    void RunOnItsOwn(const QString& fileName);
    QString FileName() const { return CurrentFile; }
    void OpenFile(const QString& fileName);
    void SaveFile(const QString& fileName);

    QMenuBar* MainMenu;
    QMenu* MIEdit;
    QMenu* MIEffects;
    QAction* MIUndo;
    QAction* MIZoomIn;
    QAction* MIZoomOut;
    QAction* MIActualSize;
    std::vector<QAction*> EffectActions;
    std::array<QToolButton*, 8> ToolButtons;  // pencil, line, ellipse, filled ellipse, rectangle,
                                              // filled rectangle, fill, colour picker
    QToolButton* ButtonZoomIn;
    QToolButton* ButtonZoomOut;
    ColorSwatch* PanelPrimary;
    ColorSwatch* PanelSecondary;
    std::vector<ColorSwatch*> PaletteSwatches;
    QListWidget* ListBoxPenWidth;
    QScrollArea* ScrollBoxImage;
    PaintImageArea* ImageArea;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void BuildMenus();
    QWidget* BuildToolPanel();
    void ImageMouseDown(QMouseEvent* event);
    void ImageMouseMove(QMouseEvent* event);
    void ImageMouseUp(QMouseEvent* event);
    void PickColorForPanel(ColorSwatch* panel);
    void SyncColours();
    void UpdateUndo();
    void MIOpenClick();
    void MISaveClick();
    void MISaveAsClick();
    void LoadPlacement();
    void SavePlacement() const;

    PaintDocument Doc;
    bool PanningOn = false;
    DragScroller* Scroller = nullptr;
    bool Standalone = false;
    QString CurrentFile;
};

// Runs the editor on the bitmap. On OK the bitmap receives the edited picture at 32 bits per pixel
// and the result is true, changed or not; Cancel leaves it alone. A picture without pixels or
// above the picture limit is refused with a message before the window opens.
bool ExecuteBitmapPaint(QImage& bitmap);

// The editor as a program of its own on a picture file (a new white picture when the name is
// empty); its File menu opens and saves every format the picture library knows. Returns the exit
// code.
int RunPaintProgram(const QString& fileName);

}  // namespace plovane
