// The small shared widgets: the group bar, the wait box and the widget marks.
#include "platform/ui/AguardeVista.h"
#include "platform/ui/GroupBar.h"
#include "platform/ui/WidgetTags.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

using namespace karvo::ui;

namespace {

TEST(GroupBar, ExclusiveGroupsStartCollapsed) {
    GroupBar bar;
    bar.setExclusive(true);
    const int a = bar.addGroup(QStringLiteral("A"));
    const int b = bar.addGroup(QStringLiteral("B"));
    QToolButton* button = bar.addButton(a, QStringLiteral("Botão"));
    EXPECT_EQ(bar.buttons(a), QList<QToolButton*>{button});
    EXPECT_FALSE(bar.isExpanded(a));
    EXPECT_FALSE(bar.isExpanded(b));

    bar.groupHeader(a)->click();
    EXPECT_TRUE(bar.isExpanded(a));
    bar.groupHeader(b)->click();
    EXPECT_TRUE(bar.isExpanded(b));
    EXPECT_FALSE(bar.isExpanded(a));  // opening one closes the others
    bar.groupHeader(b)->click();
    EXPECT_FALSE(bar.isExpanded(b));  // every group may be closed
}

TEST(GroupBar, NonExclusiveKeepsOthersOpen) {
    GroupBar bar;
    bar.setExclusive(false);
    const int a = bar.addGroup(QStringLiteral("A"));
    const int b = bar.addGroup(QStringLiteral("B"));
    bar.setExpanded(a, true);
    bar.setExpanded(b, true);
    EXPECT_TRUE(bar.isExpanded(a));
    bar.collapseAll();
    EXPECT_FALSE(bar.isExpanded(a));
    EXPECT_FALSE(bar.isExpanded(b));
}

TEST(WaitBox, GaugeShowsOnlyWhenItsMaximumIsNotOne) {
    TfrmAguardeVista box;
    EXPECT_EQ(box.size(), QSize(187, 45));
    box.show();
    EXPECT_EQ(box.caption()->text(), QStringLiteral("Aguarde..."));
    EXPECT_FALSE(box.PROGRESS()->isVisible());
    box.setMaximum(10);
    EXPECT_TRUE(box.PROGRESS()->isVisible());
    box.stepIt();
    box.stepIt();
    EXPECT_EQ(box.PROGRESS()->value(), 2);
    box.setMaximum(1);
    EXPECT_FALSE(box.PROGRESS()->isVisible());
}

TEST(WidgetTags, TagAndDataAwareMarks) {
    QLineEdit edit;
    EXPECT_EQ(tag(&edit), 0);
    EXPECT_FALSE(isDataAware(&edit));
    setTag(&edit, 99);
    setDataAware(&edit);
    EXPECT_EQ(tag(&edit), 99);
    EXPECT_TRUE(isDataAware(&edit));
}

}  // namespace
