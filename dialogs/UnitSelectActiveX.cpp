/*
 * Lets the user pick a control by class identifier, either from a list or typed. Selecting a row
 * copies its identifier into the edit, and typing clears the selection. After either change, OK is
 * enabled only when Chosen finds a control: the selected row, or else a well-formed typed
 * identifier.
 */
#include "dialogs/UnitSelectActiveX.h"

#include <QApplication>
#include <QLabel>
#include <QUuid>
#include <QVBoxLayout>

namespace plovane {

// Accepts the 36-character form, with or without surrounding braces, and returns it uppercase
// without braces. Anything else gives an empty text.
QString ClassIdText(const QString& text) {
    const QString trimmed = text.trimmed();
    const bool braced = trimmed.startsWith(QLatin1Char('{')) && trimmed.endsWith(QLatin1Char('}'));
    const QString bare = braced ? trimmed.mid(1, trimmed.size() - 2) : trimmed;
    if (bare.size() != 36) return QString();  // QUuid also reads forms that are no class identifier
    const QUuid id = QUuid::fromString(bare);
    // A text that QUuid cannot read comes back null and gives an empty text.
    return id.isNull() ? QString() : id.toString(QUuid::WithoutBraces).toUpper();
}

TFormSelectActiveX::TFormSelectActiveX(QWidget* parent)
    : TPropertyDialog(QStringLiteral("Insert ActiveX Control"), Buttons::OKCancel, parent),
      ListViewControls(new QTreeWidget),
      EditClassId(new QLineEdit) {
    setObjectName(QStringLiteral("FormSelectActiveX"));
    QWidget* controls = AddPage("TabSheetControls", QStringLiteral("Controls"));
    ListViewControls->setObjectName(QStringLiteral("ListViewControls"));
    ListViewControls->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Class ID")});
    ListViewControls->setRootIsDecorated(false);
    ListViewControls->setMinimumSize(420, 200);
    EditClassId->setObjectName(QStringLiteral("EditClassId"));
    EditClassId->setPlaceholderText(QStringLiteral("XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX"));
    auto* layout = qobject_cast<QVBoxLayout*>(controls->layout());
    layout->insertWidget(0, ListViewControls);
    auto* label = new QLabel(QStringLiteral("Class ID:"));
    label->setBuddy(EditClassId);
    layout->insertWidget(1, label);
    layout->insertWidget(2, EditClassId);
    // Nothing is chosen at first, so OK starts disabled.
    OKButton()->setEnabled(false);
    connect(ListViewControls, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (const QTreeWidgetItem* item = ListViewControls->currentItem()) {
            // The edit's signals are blocked so its textChanged handler does not clear the
            // selection just made.
            const QSignalBlocker block(EditClassId);
            EditClassId->setText(item->text(1));
        }
        UpdateOK();
    });
    connect(ListViewControls, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(EditClassId, &QLineEdit::textChanged, this, [this] {
        // Typing drops any list selection, so Chosen goes by the typed text.
        ListViewControls->clearSelection();
        UpdateOK();
    });
}

// Controls are registered in the machine's branch of the registry, which this system does not have:
// no control is installed, so the list starts empty and the class identifier is typed.
void TFormSelectActiveX::Fill() { ListViewControls->clear(); }

std::optional<ActiveXControl> TFormSelectActiveX::Chosen() const {
    // A selected row wins and gives its name and identifier; a typed identifier gives an empty
    // name.
    if (const QTreeWidgetItem* item = ListViewControls->currentItem(); item && item->isSelected())
        return ActiveXControl{item->text(0), item->text(1)};
    const QString id = ClassIdText(EditClassId->text());
    if (id.isEmpty()) return std::nullopt;
    return ActiveXControl{QString(), id};
}

void TFormSelectActiveX::UpdateOK() { OKButton()->setEnabled(Chosen().has_value()); }

std::optional<ActiveXControl> ChooseActiveXControl() {
    TFormSelectActiveX dialog(QApplication::activeWindow());
    if (!dialog.Execute()) return std::nullopt;
    // Read after the dialog closes, so it reflects the final selection or typed text.
    return dialog.Chosen();
}

}  // namespace plovane
