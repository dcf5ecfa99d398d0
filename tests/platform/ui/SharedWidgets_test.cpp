// The small shared widgets: the group bar, the wait box and the widget marks.
#include "platform/ui/AguardeVista.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/GroupBar.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetTags.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <functional>

using namespace karvo::ui;

namespace {

// Drives the bar only through clicks on the group headers, so what is checked is the path from
// each header button to the expanded state. A group stays collapsed after addGroup and addButton,
// and stays so until its header is clicked.
TEST(GroupBar, ExclusiveGroupsStartCollapsed) {
    GroupBar bar;
    bar.setExclusive(true);
    const int a = bar.addGroup(QStringLiteral("A"));
    const int b = bar.addGroup(QStringLiteral("B"));
    QToolButton* button = bar.addButton(a, QStringLiteral("Botão"));
    // buttons() must return exactly the pointer that addButton handed back, and only that one.
    EXPECT_EQ(bar.buttons(a), QList<QToolButton*>{button});
    EXPECT_FALSE(bar.isExpanded(a));
    EXPECT_FALSE(bar.isExpanded(b));

    bar.groupHeader(a)->click();
    EXPECT_TRUE(bar.isExpanded(a));
    bar.groupHeader(b)->click();
    EXPECT_TRUE(bar.isExpanded(b));
    EXPECT_FALSE(bar.isExpanded(a));  // opening one closes the others
    bar.groupHeader(b)->click();
    // Clicking the header of the one open group closes it, so exclusive mode still allows a state
    // with no group open.
    EXPECT_FALSE(bar.isExpanded(b));  // every group may be closed
}

// The bar never needs the height of two open groups: the open one closes before the next opens.
TEST(GroupBar, SwitchingGroupsNeverShowsTwoAtOnce) {
    GroupBar bar;
    bar.setExclusive(true);
    const int a = bar.addGroup(QStringLiteral("A"));
    const int b = bar.addGroup(QStringLiteral("B"));
    // Twenty buttons in each group make an open group tall enough that any moment with both groups
    // open would clearly raise the minimum height.
    for (int i = 0; i < 20; ++i) {
        bar.addButton(a, QStringLiteral("A%1").arg(i));
        bar.addButton(b, QStringLiteral("B%1").arg(i));
    }
    bar.show();
    // The baseline is taken with only group a open.
    bar.setExpanded(a, true);
    const int oneGroupHeight = bar.minimumSizeHint().height();
    int tallest = 0;
    // Samples the minimum height at every groupToggled emission while the header click switches
    // from a to b. If b opened before a closed, one of these samples would see both groups'
    // buttons and rise above oneGroupHeight.
    QObject::connect(&bar, &GroupBar::groupToggled, &bar,
                     [&] { tallest = qMax(tallest, bar.minimumSizeHint().height()); });
    bar.groupHeader(b)->click();
    EXPECT_TRUE(bar.isExpanded(b));
    // tallest only records heights seen at emissions, and stays 0 when none is emitted. The
    // isExpanded check just above confirms that b did open.
    EXPECT_LE(tallest, oneGroupHeight);
}

// With exclusive mode off, a second setExpanded leaves the first group open, and collapseAll
// closes every group whatever its state.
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
    // The size is pinned before show(), on a box as it is constructed.
    EXPECT_EQ(box.size(), QSize(187, 45));
    box.show();
    EXPECT_EQ(box.caption()->text(), QStringLiteral("Aguarde..."));
    // A fresh box hides its gauge. setMaximum(10) shows it, and setting the maximum back to 1
    // hides it again.
    EXPECT_FALSE(box.PROGRESS()->isVisible());
    box.setMaximum(10);
    EXPECT_TRUE(box.PROGRESS()->isVisible());
    box.stepIt();
    box.stepIt();
    // Two stepIt calls after setMaximum(10) must leave the gauge value at 2.
    EXPECT_EQ(box.PROGRESS()->value(), 2);
    box.setMaximum(1);
    EXPECT_FALSE(box.PROGRESS()->isVisible());
}

// The wait box is gone before anything that needs the user shows, and it does not stay on top.
TEST(WaitBox, GoesBeforeABoxADialogOrAnotherWindowShows) {
    // Each case pairs a name, used in failure messages, with an action that opens something the
    // user has to deal with.
    struct Case {
        const char* name;
        std::function<void()> opens;
    };
    const QList<Case> cases{
        {"message box",
         [] {
             MessageBox::Recorder boxes;
             MessageBox::information(QStringLiteral("Atenção"), QStringLiteral("Salvo com Sucesso!"));
         }},
        {"question",
         [] {
             MessageBox::setNextAnswer(QMessageBox::Yes);
             MessageBox::question(QStringLiteral("Confirmação"), QStringLiteral("Continuar?"));
         }},
        {"file dialog",
         [] {
             FileDialog::setNextFileName(QStringLiteral("/tmp/relatorio.pdf"));
             FileDialog::getSaveFileName(nullptr, QStringLiteral("Exportar para PDF"));
         }},
        {"another window",
         [] {
             // This is a plain QDialog rather than one of the wrapped boxes. processEvents
             // delivers its show event, so the wait box must react to any other top-level window
             // showing, not only to the wrappers.
             QDialog dialog;
             dialog.show();
             QCoreApplication::processEvents();
         }},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh box, so a box hidden by an earlier case cannot make a later case
        // pass.
        TfrmAguardeVista box;
        EXPECT_FALSE(box.windowFlags() & Qt::WindowStaysOnTopHint);
        box.show();
        // ASSERT stops the case here if the box never showed, so such a case is not counted as
        // hidden.
        ASSERT_TRUE(TfrmAguardeVista::anyVisible()) << c.name;
        c.opens();
        EXPECT_FALSE(box.isVisible()) << c.name;
        // anyVisible is static and looks at every wait box, so this confirms that no wait box is
        // left up anywhere.
        EXPECT_FALSE(TfrmAguardeVista::anyVisible()) << c.name;
    }
}

// Unlike the window cases above, these widgets belong to the box. A label shown inside it and the
// gauge shown by its own setMaximum must not hide it. processEvents delivers their show events
// before the check.
TEST(WaitBox, ChildWidgetsAndTheBoxItselfDoNotHideIt) {
    TfrmAguardeVista box;
    box.show();
    QLabel inside(&box);
    inside.show();
    box.setMaximum(5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.isVisible());
}

// A fresh widget reads tag 0 and is not data-aware. After both marks are set, each one reads back
// independently.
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
