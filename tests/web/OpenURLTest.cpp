#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/ScriptedPrompter.h"
#include "web/UnitOpenURL.h"

namespace plovane {
namespace {

TEST(OpenURLTest, OkStaysDisabledForABlankAddress) {
    TFormOpenURL form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Open URL");
    EXPECT_FALSE(form.ButtonOK->isEnabled());
    QTest::keyClicks(form.EditAddress, "   ");
    EXPECT_FALSE(form.ButtonOK->isEnabled());
    QTest::keyClick(form.EditAddress, Qt::Key_Return);  // the default button ignores Enter while disabled
    EXPECT_TRUE(form.isVisible());
    QTest::keyClicks(form.EditAddress, "x");
    EXPECT_TRUE(form.ButtonOK->isEnabled());
}

TEST(OpenURLTest, OkNormalisesTheTypedAddressAndKeepsItsCredentialsAndBookmark) {
    test::ScopedPrompter prompter;
    const struct {
        const char* typed;
        const char* url;
    } cases[] = {{"www.host.com/dir/page.htm", "http://www.host.com/dir/page.htm"},
                 {" ftp://me:secret@host//pub/../docs/#top ", "ftp://me:secret@host/docs/#top"}};
    for (const auto& c : cases) {
        TFormOpenURL form;
        form.show();
        QTest::keyClicks(form.EditAddress, c.typed);
        QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.typed;
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.URL(), c.url);
    }
    EXPECT_TRUE(prompter->Texts().isEmpty());
}

}  // namespace
}  // namespace plovane
