/*
 * Tests the dialogs for form, text input, button, textarea and select elements, all on the single
 * design view shared by DesignPageTest. Each test sets a body, opens a dialog on an element found
 * by id and calls Fill. It then edits the named child widgets, calls Apply and compares outerHTML
 * or DOM properties. Field finds a typed child widget by object name, and GridRows and Options
 * render the select dialog's grid and the element's options as "value|text" lists so they can be
 * compared.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "DesignPage.h"
#include "dialogs/UnitDOMButton.h"
#include "dialogs/UnitDOMForm.h"
#include "dialogs/UnitDOMInputText.h"
#include "dialogs/UnitDOMSelect.h"
#include "dialogs/UnitDOMTextArea.h"

namespace plovane {
namespace {

template <typename T>
T* Field(const QWidget& dialog, const char* name) {
    T* field = dialog.findChild<T*>(QString::fromLatin1(name));
    // A missing widget is reported with its object name.
    EXPECT_NE(field, nullptr) << name;
    return field;
}
QLineEdit* LineEdit(const QWidget& dialog, const char* name) { return Field<QLineEdit>(dialog, name); }
QCheckBox* Check(const QWidget& dialog, const char* name) { return Field<QCheckBox>(dialog, name); }

// The engine view is started once per suite, and each SetBody replaces the page.
class FormDialogsTest : public test::DesignPageTest {};

TEST_F(FormDialogsTest, FormReadsTheActionAsWrittenAndWritesEmptyValues) {
    SetBody("<form id=f action=\"cgi/go.pl\" target=_top method=post><input></form>");
    TFormDOMForm dialog(ById("f"));
    dialog.Fill();
    // The action is read as attribute text, not as the resolved address.
    EXPECT_EQ(LineEdit(dialog, "EditAction")->text(), "cgi/go.pl");  // not the engine's file:// address
    EXPECT_EQ(Field<QComboBox>(dialog, "ComboBoxTarget")->currentText(), "_top");
    EXPECT_EQ(Field<QComboBox>(dialog, "ComboBoxMethod")->currentText(), "post");
    dialog.Apply();
    EXPECT_EQ(Outer("f"),
              "<form id=\"f\" action=\"cgi/go.pl\" target=\"_top\" method=\"post\"><input></form>");

    LineEdit(dialog, "EditAction")->clear();
    Field<QComboBox>(dialog, "ComboBoxTarget")->setEditText("_blank");
    dialog.Apply();
    // A cleared action is written as action="" instead of being removed, and a typed target
    // replaces the old one.
    EXPECT_EQ(Outer("f"), "<form id=\"f\" action=\"\" target=\"_blank\" method=\"post\"><input></form>");
}

TEST_F(FormDialogsTest, TextFieldIsCaptionedAfterItsTypeAndAnEmptyFieldRemovesItsAttribute) {
    struct Case {
        const char* type;
        const char* caption;
    };
    for (const Case& c : {Case{"password", "Password Properties"}, Case{"TEXT", "Text Properties"},
                          Case{"hidden", "Hidden Properties"}, Case{"File", "File Properties"}}) {
        SetBody(QString("<input id=t type=%1>").arg(c.type));
        EXPECT_EQ(TFormDOMInputText(ById("t")).windowTitle(), c.caption) << c.type;
    }

    SetBody("<input id=t type=text name=n value=\"v 1\" size=10 maxlength=20>");
    TFormDOMInputText dialog(ById("t"));
    dialog.Fill();
    EXPECT_EQ(LineEdit(dialog, "EditName")->text(), "n");
    EXPECT_EQ(LineEdit(dialog, "EditValue")->text(), "v 1");
    EXPECT_EQ(LineEdit(dialog, "EditSize")->text(), "10");
    EXPECT_EQ(LineEdit(dialog, "EditMax")->text(), "20");
    LineEdit(dialog, "EditSize")->clear();
    LineEdit(dialog, "EditMax")->setText("5");
    dialog.Apply();
    // The cleared size is removed and maxlength is rewritten in place; the other attributes keep
    // their order.
    EXPECT_EQ(Outer("t"), "<input id=\"t\" type=\"text\" name=\"n\" value=\"v 1\" maxlength=\"5\">");
}

// An attribute present with any text is true to the engine: false removes it, true sets it.
TEST_F(FormDialogsTest, ButtonFieldSetsAndRemovesChecked) {
    struct Case {
        const char* html;
        bool shown;
        bool chosen;
        const char* written;
    };
    // checked="false" still shows as checked; an unchecked radio that is then chosen gets
    // checked="checked".
    const Case cases[] = {
        {"<input id=b type=checkbox name=c value=1 checked>", true, false,
         "<input id=\"b\" type=\"checkbox\" name=\"c\" value=\"1\">"},
        {"<input id=b type=checkbox checked=\"false\">", true, false, "<input id=\"b\" type=\"checkbox\">"},
        {"<input id=b type=radio name=r>", false, true,
         "<input id=\"b\" type=\"radio\" name=\"r\" checked=\"checked\">"},
        {"<input id=b type=submit value=Go>", false, false, "<input id=\"b\" type=\"submit\" value=\"Go\">"},
    };
    for (const Case& c : cases) {
        SetBody(c.html);
        TFormDOMButton dialog(ById("b"));
        dialog.Fill();
        EXPECT_EQ(Check(dialog, "CheckBoxChecked")->isChecked(), c.shown) << c.html;
        Check(dialog, "CheckBoxChecked")->setChecked(c.chosen);
        dialog.Apply();
        EXPECT_EQ(Outer("b"), c.written);
        // The DOM property must agree with the written attribute.
        EXPECT_EQ(ById("b").Get("checked").ToBool(), c.chosen) << c.html;
    }
}

TEST_F(FormDialogsTest, TextAreaValueIsItsContentAndItsStatesAreSetOrRemoved) {
    SetBody("<textarea id=a name=n cols=30 rows=4 readonly=\"false\">Line &lt;1&gt;\nLine 2</textarea>");
    TFormDOMTextArea dialog(ById("a"));
    dialog.Fill();
    // The memo shows the content decoded: "&lt;1&gt;" becomes "<1>". readonly="false" shows as
    // checked, and an absent wrap gives empty text.
    EXPECT_EQ(Field<QPlainTextEdit>(dialog, "MemoValue")->toPlainText(), "Line <1>\nLine 2");
    EXPECT_EQ(LineEdit(dialog, "EditColumns")->text(), "30");
    EXPECT_TRUE(Check(dialog, "CheckBoxReadOnly")->isChecked());
    EXPECT_FALSE(Check(dialog, "CheckBoxDisabled")->isChecked());
    EXPECT_EQ(Field<QComboBox>(dialog, "ComboBoxWrap")->currentText(), "");

    Field<QPlainTextEdit>(dialog, "MemoValue")->setPlainText("a < b");
    LineEdit(dialog, "EditRows")->clear();
    Check(dialog, "CheckBoxReadOnly")->setChecked(false);
    Check(dialog, "CheckBoxDisabled")->setChecked(true);
    Field<QComboBox>(dialog, "ComboBoxWrap")->setEditText("hard");  // typed, written as typed
    dialog.Apply();
    // Rows and readonly are removed, disabled is set to its own name, and the content is escaped
    // again on writing.
    EXPECT_EQ(
        Outer("a"),
        "<textarea id=\"a\" name=\"n\" cols=\"30\" disabled=\"disabled\" wrap=\"hard\">a &lt; b</textarea>");
}

QStringList GridRows(const TFormDOMSelect& dialog) {
    QStringList rows;
    const QTableWidget* grid = dialog.Grid();
    for (int row = 0; row < grid->rowCount(); ++row) {
        const auto text = [&](int column) {
            // A cell without an item reads as empty text.
            return grid->item(row, column) ? grid->item(row, column)->text() : QString();
        };
        rows << text(0) + "|" + text(1);
    }
    return rows;
}

QStringList Options(const DomRef& list) {
    QStringList options;
    const DomRef all = list.Ref("options");
    for (int i = 0; i < all.Get("length").ToInt(); ++i) {
        const DomRef option = all.Call("item", {i}).ToRef();
        options << option.Text("value") + "|" + option.Text("text");
    }
    return options;
}

TEST_F(FormDialogsTest, SelectionGridRoundTripsAndRebuildsEveryOption) {
    SetBody(
        "<select id=s name=n><option value=1>Option 1</option><option value=2 selected>Option "
        "2</option></select>");
    TFormDOMSelect dialog(ById("s"));
    dialog.Fill();
    EXPECT_EQ(GridRows(dialog), QStringList({"1|Option 1", "2|Option 2"}));
    EXPECT_FALSE(Check(dialog, "CheckBoxMultiple")->isChecked());
    dialog.Apply();
    // Apply rebuilds the options from the grid.
    EXPECT_EQ(Options(ById("s")), QStringList({"1|Option 1", "2|Option 2"}));
    EXPECT_FALSE(Outer("s").contains("multiple"));

    dialog.AddRow();
    dialog.AddRow();
    // Row 2 gets only text, and row 3 stays blank, so both have empty values.
    dialog.Grid()->setItem(2, 1, new QTableWidgetItem("<b>x</b> & y"));
    Check(dialog, "CheckBoxMultiple")->setChecked(true);
    dialog.Apply();
    EXPECT_EQ(Options(ById("s")), QStringList({"1|Option 1", "2|Option 2", "|<b>x</b> & y", "|"}));
    // Option text is plain text, so markup in it is escaped in the written HTML.
    EXPECT_TRUE(Outer("s").contains("&lt;b&gt;x&lt;/b&gt; &amp; y")) << Outer("s").toStdString();
    EXPECT_TRUE(ById("s").Get("multiple").ToBool());

    Check(dialog, "CheckBoxMultiple")->setChecked(false);
    dialog.Apply();
    EXPECT_FALSE(Outer("s").contains("multiple"));
}

TEST_F(FormDialogsTest, ListWithoutOptionsGetsOneEmptyOption) {
    SetBody("<select id=s></select>");
    TFormDOMSelect dialog(ById("s"));
    dialog.Fill();
    // A list without options gets one empty row, which becomes one empty option.
    EXPECT_EQ(GridRows(dialog), QStringList({"|"}));
    dialog.Apply();
    EXPECT_EQ(Options(ById("s")), QStringList({"|"}));
}

TEST_F(FormDialogsTest, TabOrEnterInTheLastTextCellAddsARow) {
    SetBody("<select id=s><option value=1>One</option></select>");
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        TFormDOMSelect dialog(ById("s"));
        dialog.Fill();
        dialog.show();
        // Waiting until the window is exposed ensures that the key clicks reach the grid.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTableWidget* grid = dialog.Grid();
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, key);  // not the last cell: on to the next one
        EXPECT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->currentColumn(), 1);
        // The key in the last column of the last row adds a row, moves to its first cell and must
        // not close the dialog.
        QTest::keyClick(grid, key);
        EXPECT_EQ(grid->rowCount(), 2) << key;
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->currentColumn(), 0);
        EXPECT_TRUE(dialog.isVisible());
    }
}

}  // namespace
}  // namespace plovane
