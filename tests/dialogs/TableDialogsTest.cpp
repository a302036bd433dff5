// The table wizard's HTML and preview, and the table and cell property dialogs' fields.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "dialogs/UnitDOMTable.h"
#include "dialogs/UnitDOMTableInsert.h"
#include "dom/QelDOMTools.h"
#include "engine/DHTMLEdit.h"
#include "engine/EmbeddedWB.h"
#include "engine/EngineBridge.h"
#include "engine/QelDHTMLLib.h"
#include "platform/FilePlaces.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPlaces.h"

namespace plovane {
namespace {

// cellForm chooses the design-view cell markup when true and the plain "<TD>&nbsp;</TD>" cells
// when false.
struct WizardCase {
    const char* name;
    TableWizardFields fields;
    bool cellForm;
    const char* html;
};

// Sets only rows, columns and width; every other field keeps TableWizardFields' start value.
TableWizardFields With(const char* rows, const char* columns, const char* width = "100%") {
    TableWizardFields fields;
    fields.Rows = rows;
    fields.Columns = columns;
    fields.Width = width;
    return fields;
}

TEST(TableWizardTest, BuildsTheTableTextByteForByte) {
    // Design-view cells carry vAlign=top, height=21 and a paragraph. Every line ends in CRLF.
    const QString designCell = "<TD vAlign=top height=21><P>&nbsp;</P></TD>\r\n";
    // The start values make a 4 by 4 table: four cells per row, four rows.
    const QString designRow = "<TR>\r\n" + designCell.repeated(4) + "</TR>\r\n";
    const QString start =
        "<TABLE width=\"100%\" height=\"\" cellSpacing=\"2\" cellPadding=\"1\" border=\"1\">\r\n";
    // From the expectations: a row count that is no number still gives one row, "0" rows gives the
    // bare table, and a quote in the width is written as &quot; so it cannot end the attribute.
    const WizardCase cases[] = {
        {"start values, design view", TableWizardFields(), true, ""},
        {"source editor cells, a count that is no number", With("two", "2"), false, ""},
        {"no rows", With("0", "3"), true, ""},
        {"a quote in the width", With("1", "1", "50\" onclick=\"x"), false, ""},
    };
    const QString expected[] = {
        start + designRow.repeated(4) + "</TABLE>\r\n",
        start + "<TR>\r\n<TD>&nbsp;</TD>\r\n<TD>&nbsp;</TD>\r\n</TR>\r\n</TABLE>\r\n",
        start + "</TABLE>\r\n",
        "<TABLE width=\"50&quot; onclick=&quot;x\" height=\"\" cellSpacing=\"2\" cellPadding=\"1\" "
        "border=\"1\">\r\n<TR>\r\n<TD>&nbsp;</TD>\r\n</TR>\r\n</TABLE>\r\n",
    };
    // Cases and expected texts are paired by index.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TableWizardHTML(cases[i].fields, cases[i].cellForm), expected[i]) << cases[i].name;
}

class TableWizardDialogTest : public ::testing::Test {
protected:
    test::ScopedFilePlaces Places;
    test::ScopedPrompter Prompter;
};

// PreviewBuilds counts how often the preview page is written. Only an edited field may raise it.
TEST_F(TableWizardDialogTest, ThePreviewIsCappedAndBuiltOnlyForAChange) {
    TFormDOMTableInsert wizard(true);
    wizard.Fill();
    wizard.show();
    wizard.RefreshPreview();
    EXPECT_EQ(wizard.PreviewBuilds(), 1);
    auto* rows = wizard.findChild<QLineEdit*>("EditRows");
    auto* columns = wizard.findChild<QLineEdit*>("EditColumns");
    // Focus moving between the fields without an edit writes nothing new.
    QEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(rows, &focusOut);
    QCoreApplication::sendEvent(columns, &focusOut);
    EXPECT_EQ(wizard.PreviewBuilds(), 1);
    // A typo of 100000 rows builds a preview of 100.
    rows->setText("100000");
    QCoreApplication::sendEvent(rows, &focusOut);
    EXPECT_EQ(wizard.PreviewBuilds(), 2);
    QFile preview(ProductDataFile("temp.htm"));
    ASSERT_TRUE(preview.open(QIODevice::ReadOnly));
    // 100000 typed rows are cut to PreviewLimit rows in the written temp.htm.
    EXPECT_EQ(QString::fromUtf8(preview.readAll()).count("<TR>"), TFormDOMTableInsert::PreviewLimit);
    // The preview page shows no scroll bars once it has loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard.Preview()->Busy(); }, 20000))
        << wizard.Preview()->LocationURL().toStdString();
    // The loaded preview hides overflow on the root element, so it shows no scroll bars.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return wizard.Preview()
                       ->Bridge()
                       .Evaluate("getComputedStyle(document.documentElement).overflow")
                       .toString() == "hidden";
        },
        5000));
}

TEST_F(TableWizardDialogTest, ALargeTableNeedsAConfirmationAndAHugeOneIsRefused) {
    TFormDOMTableInsert wizard(false);
    wizard.Fill();
    wizard.findChild<QLineEdit*>("EditRows")->setText("200");
    // Scripted answers are used in order: No on the first OK and Yes on the second.
    Prompter->YesNo = {false, true};
    wizard.OKButton()->click();
    // After No, result stays Rejected and the dialog is not accepted.
    EXPECT_EQ(wizard.result(), QDialog::Rejected) << "No keeps the dialog open";
    wizard.OKButton()->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    // Once confirmed, TableHTML holds all 200 rows.
    EXPECT_EQ(wizard.TableHTML().count("<TR>"), 200);

    TFormDOMTableInsert huge(false);
    huge.Fill();
    huge.findChild<QLineEdit*>("EditRows")->setText("100000");
    huge.findChild<QLineEdit*>("EditColumns")->setText("100000");
    huge.OKButton()->click();
    EXPECT_EQ(huge.result(), QDialog::Rejected);
    // The huge table is refused with exactly one warning and is not accepted.
    EXPECT_EQ(Prompter->Texts("warning").size(), 1);
}

// One design view for the property dialogs' tests.
class TablePropertiesTest : public ::testing::Test {
protected:
    // One TDHTMLEdit is shared by every test in the suite: it is made once here and deleted in
    // TearDownTestSuite. Each test replaces its whole document through Load.
    static void SetUpTestSuite() { Edit = new TDHTMLEdit; }
    static void TearDownTestSuite() {
        delete Edit;
        Edit = nullptr;
    }
    DomRef Load(const QString& body) {
        DesignSetHTML(Edit, "<html><body>" + body + "</body></html>", false);
        WaitUntilReady(Edit);
        return Edit->DOM();
    }
    // Looks the element up again in the current DOM on each call, so after Apply it reads the
    // element as it now stands.
    DomRef ById(const QString& id) { return Edit->DOM().Call("getElementById", {id}).ToRef(); }
    template <typename T>
    static T* Field(QWidget& dialog, const char* name) {
        T* field = dialog.findChild<T*>(name);
        EXPECT_TRUE(field) << name;
        return field;
    }

    static TDHTMLEdit* Edit;
    test::ScopedPrompter Prompter;
};
TDHTMLEdit* TablePropertiesTest::Edit = nullptr;

struct FieldCase {
    const char* field;
    const char* filled;  // what Fill shows
    const char* typed;   // typed before Apply
    const char* attribute;
    const char* written;  // the attribute afterwards; "" when absent
};

// Height comes from the inline style "height: 40px" and is shown as "40px". An emptied field
// removes its attribute, and colours typed without '#' are written as typed.
TEST_F(TablePropertiesTest, TableFieldsFillAndApply) {
    Load(
        "<table id=t width=50 style=\"height: 40px\" cellspacing=3 cellpadding=4 border=2 bgcolor=#ff0000"
        " bordercolor=#00ff00 bordercolorlight=#0000ff bordercolordark=#000000 background=a.gif>"
        "<tr><td>x</td></tr></table>");
    const FieldCase cases[] = {
        {"EditWidth", "50", "", "width", ""},
        {"EditHeight", "40px", "70", "height", "70"},
        {"EditCellSpacing", "3", "5", "cellspacing", "5"},
        {"EditCellPadding", "4", "", "cellpadding", ""},
        {"EditBorder", "2", "0", "border", "0"},
        {"EditBgColor", "#ff0000", "AABBCC", "bgcolor", "AABBCC"},
        {"EditBorderColor", "#00ff00", "112233", "bordercolor", "112233"},
        {"EditBorderColorLight", "#0000ff", "", "bordercolorlight", ""},
        {"EditBorderColorDark", "#000000", "445566", "bordercolordark", "445566"},
        {"EditBackground", "a.gif", "b.gif", "background", "b.gif"},
    };
    TFormDOMTable dialog(ById("t"));
    dialog.Fill();
    for (const FieldCase& c : cases) {
        EXPECT_EQ(Field<QLineEdit>(dialog, c.field)->text(), c.filled) << c.field;
        Field<QLineEdit>(dialog, c.field)->setText(c.typed);
    }
    dialog.Apply();
    const DomRef table = ById("t");
    for (const FieldCase& c : cases) EXPECT_EQ(GetAttr(table, c.attribute), c.written) << c.attribute;
    // After Apply the style attribute is gone, and the height is written only as the height
    // attribute.
    EXPECT_EQ(GetAttr(table, "style"), "") << "the size lives only in the attributes";
}

// align=center shows as "Center" and valign=BOTTOM as "Bottom", so the combos match the values
// ignoring case.
TEST_F(TablePropertiesTest, CellFieldsFillAndApply) {
    Load(
        "<table><tr><td id=c width=30 height=20 colspan=2 rowspan=3 bgcolor=#ff0000 bordercolor=#00ff00"
        " bordercolorlight=#0000ff bordercolordark=#000000 align=center valign=BOTTOM background=a.gif"
        " nowrap>x</td></tr></table>");
    const FieldCase edits[] = {
        {"EditWidth", "30", "31", "width", "31"},
        {"EditHeight", "20", "", "height", ""},
        {"EditColSpan", "2", "1", "colspan", "1"},
        {"EditRowSpan", "3", "", "rowspan", ""},
        {"EditBgColor", "#ff0000", "AABBCC", "bgcolor", "AABBCC"},
        {"EditBorderColor", "#00ff00", "", "bordercolor", ""},
        {"EditBorderColorLight", "#0000ff", "112233", "bordercolorlight", "112233"},
        {"EditBorderColorDark", "#000000", "", "bordercolordark", ""},
        {"EditBackground", "a.gif", "", "background", ""},
    };
    TFormDOMTableCell dialog(ById("c"));
    dialog.Fill();
    for (const FieldCase& c : edits) {
        EXPECT_EQ(Field<QLineEdit>(dialog, c.field)->text(), c.filled) << c.field;
        Field<QLineEdit>(dialog, c.field)->setText(c.typed);
    }
    auto* align = Field<QComboBox>(dialog, "ComboBoxAlign");
    auto* vAlign = Field<QComboBox>(dialog, "ComboBoxVAlign");
    auto* noWrap = Field<QCheckBox>(dialog, "CheckBoxNoWrap");
    EXPECT_EQ(align->currentText(), "Center");
    EXPECT_EQ(vAlign->currentText(), "Bottom");
    EXPECT_TRUE(noWrap->isChecked());
    align->setCurrentText("Default");
    vAlign->setCurrentText("Top");
    noWrap->setChecked(false);
    dialog.Apply();
    const DomRef cell = ById("c");
    for (const FieldCase& c : edits) EXPECT_EQ(GetAttr(cell, c.attribute), c.written) << c.attribute;
    // Choosing "Default" removes the align attribute rather than writing a value.
    EXPECT_EQ(GetAttr(cell, "align"), "") << "Default removes the alignment";
    EXPECT_EQ(GetAttr(cell, "valign"), "Top");
    // Unchecked, the cell wraps again: the attribute is gone, not written as "false".
    EXPECT_FALSE(cell.Call("hasAttribute", {"nowrap"}).ToBool());
    EXPECT_EQ(Edit->Bridge().Evaluate("getComputedStyle(document.getElementById('c')).whiteSpace").toString(),
              "normal");
}

// The checkbox follows the attribute's presence, so nowrap=false still shows as checked. Checking
// it writes the attribute in both cases.
TEST_F(TablePropertiesTest, NoWrapFollowsWhatTheEngineDoes) {
    Load("<table><tr><td id=f nowrap=false>x</td><td id=w>y</td></tr></table>");
    for (const auto& [id, checked] : {std::pair{"f", true}, std::pair{"w", false}}) {
        TFormDOMTableCell dialog(ById(id));
        dialog.Fill();
        EXPECT_EQ(Field<QCheckBox>(dialog, "CheckBoxNoWrap")->isChecked(), checked) << id;
        Field<QCheckBox>(dialog, "CheckBoxNoWrap")->setChecked(true);
        dialog.Apply();
        EXPECT_TRUE(ById(id).Call("hasAttribute", {"nowrap"}).ToBool()) << id;
    }
}

}  // namespace
}  // namespace plovane
