#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/ui/asking_tab_bar.h"
#include "platform/ui/kv_dialog.h"
#include "platform/ui/kv_tab_notebook.h"
#include "tests/support/qt_application.h"

namespace {

// A page with one edit registered under 1000.
class EditPage : public kvDialog {
public:
    EditPage(unsigned templateId, QWidget* parent) : kvDialog(templateId, parent) {
        AddControl(1000, new QLineEdit(this));
    }
};

// The owner's answer decides whether the user's tab change happens; code selects without asking.
// The pages are children of the notebook's parent, laid over the page area, the current one shown.
TEST(kvTabNotebook, AsksItsOwnerBeforeTheUserChangesTabs) {
    testsupport::ensureApplication();
    kvDialog owner(1, nullptr);
    owner.resize(400, 300);
    auto* notebook = new kvTabNotebook(&owner, 1111);
    notebook->setGeometry(10, 10, 300, 200);
    auto* first = new EditPage(101, &owner);
    auto* second = new EditPage(102, &owner);
    EXPECT_EQ(notebook->AddPage(first, "One"), 0);
    EXPECT_EQ(notebook->AddPage(second, "Two"), 1);
    EXPECT_EQ(notebook->objectName().toStdString(), "1111");
    owner.show();

    int asked = 0;
    int answer = 1;
    notebook->SetSelChanging([&] {
        ++asked;
        return answer;
    });
    EXPECT_EQ(notebook->GetCurSel(), 0);
    EXPECT_FALSE(notebook->TabBar()->requestIndex(1));
    EXPECT_EQ(notebook->GetCurSel(), 0) << "a non-zero answer keeps the tab";
    EXPECT_EQ(asked, 1);
    answer = 0;
    EXPECT_TRUE(notebook->TabBar()->requestIndex(1));
    EXPECT_EQ(notebook->GetCurSel(), 1);
    EXPECT_EQ(notebook->GetCurPage(), second);
    EXPECT_EQ(asked, 2);
    notebook->SetCurSel(0);
    EXPECT_EQ(asked, 2) << "a change in code asks nobody";

    for (kvDialog* page : {first, second}) {
        EXPECT_EQ(page->parentWidget(), &owner);
        EXPECT_FALSE(page->isWindow());
        EXPECT_NE(page->GetDlgItem(1000), nullptr);
        EXPECT_TRUE(notebook->geometry().contains(page->geometry()));
    }
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(notebook->GetTabText(1), "Two");
    EXPECT_EQ(notebook->GetPage(2), nullptr);
}

} // namespace
