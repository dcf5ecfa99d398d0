// The modal backdrop with its five nesting levels and the entity pick list.
#include "../ShellTestSupport.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/ui/Application.h"
#include "shell/ui/FrmFundo.h"
#include "shell/ui/ULocEmpresa.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace karvo;
using namespace karvo::shell;
using namespace karvo::shell::ui;

namespace {

// A window that ends with `result` as soon as it is shown; before that it may open the next level.
class Probe : public QDialog {
  public:
    // `onShow` is optional. Without it, the window only ends with `m_result`.
    explicit Probe(int result, std::function<void()> onShow = {})
        : m_result(result), m_onShow(std::move(onShow)) {}

  protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        // The zero-delay timer runs only once the modal loop of this window is running. Any next
        // level opened by `m_onShow` therefore nests inside that loop, and `done` closes this
        // window only after the inner levels have returned.
        QTimer::singleShot(0, this, [this] {
            if (m_onShow)
                m_onShow();
            done(m_result);
        });
    }

  private:
    int m_result;
    std::function<void()> m_onShow;
};

TEST(FormBackShowModal, ReturnsTheWindowsResultAndKeepsIt) {
    std::unique_ptr<QDialog> frm = std::make_unique<Probe>(QDialog::Accepted);
    // A non-zero result leaves the window owned by `frm`, and the backdrop level is released
    // again.
    EXPECT_EQ(FormBackShowModal(frm), 1);
    EXPECT_NE(frm, nullptr);
    EXPECT_EQ(backdropLevelsInUse(), 0);
}

TEST(FormBackShowModal, ResultZeroFreesTheWindow) {
    std::unique_ptr<QDialog> frm = std::make_unique<Probe>(0);
    // The QPointer becomes null only if the widget was deleted. This shows the window was freed
    // rather than just released from `frm`.
    QPointer<QDialog> watch = frm.get();
    EXPECT_EQ(FormBackShowModal(frm), 0);
    EXPECT_EQ(frm, nullptr);
    EXPECT_TRUE(watch.isNull());
}

TEST(FormBackShowModal, SixthNestedLevelShowsNothing) {
    std::vector<int> results(6, -1);
    std::vector<int> levelsSeen;
    // Declared as std::function so the lambda can call itself for the next depth.
    std::function<void(int)> open = [&](int depth) {
        std::unique_ptr<QDialog> frm = std::make_unique<Probe>(10 + depth, [&, depth] {
            levelsSeen.push_back(backdropLevelsInUse());
            if (depth + 1 < 6)
                open(depth + 1);
        });
        results[depth] = FormBackShowModal(frm);
    };
    // The sixth is asked for while five backdrops are open.
    open(0);
    // Depth 5, the sixth, is never shown. Only five levels record a count, and its result is 0
    // instead of 15.
    EXPECT_EQ(levelsSeen, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(results, (std::vector<int>{10, 11, 12, 13, 14, 0}));
    EXPECT_EQ(backdropLevelsInUse(), 0);
}

class PickList : public ::testing::Test {
  protected:
    // Two entities are inserted so the pick list has rows to show. `folder` points the program at
    // this database.
    void SetUp() override {
        installApplicationIdentity();
        database.run(
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');"
                           "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA');"));
        folder.useDatabase(database);
    }
    test::TestDatabase database;
    test::ProgramFolder folder;
    karvo::ui::MessageBox::Recorder boxes;
};

TEST_F(PickList, ListsTheEntitiesAndReturnsTheChosenRow) {
    TDM dm;
    TFrmLocEmpresa w(dm);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TCE - MT"));
    // Runs once `exec` has started the modal loop. It picks row 1 (entity 2, CÂMARA) and confirms.
    QTimer::singleShot(0, &w, [&w] {
        ASSERT_EQ(w.grid()->rowCount(), 2);
        EXPECT_EQ(w.grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Entidade"));
        EXPECT_EQ(w.grid()->horizontalHeaderItem(1)->text(), QStringLiteral("Nome"));
        w.grid()->setCurrentCell(1, 1);
        w.confirmar()->click();
    });
    EXPECT_EQ(w.exec(), QDialog::Accepted);
    EXPECT_EQ(w.EMPRESA(), 2);
    EXPECT_EQ(w.NOME(), QStringLiteral("CÂMARA"));
}

TEST_F(PickList, DoubleClickConfirmsAndCancelRejects) {
    TDM dm;
    TFrmLocEmpresa w(dm);
    // Double-clicking row 0 accepts entity 1. The same window is then opened again to check that
    // cancel rejects.
    QTimer::singleShot(0, &w, [&w] { emit w.grid()->cellDoubleClicked(0, 1); });
    EXPECT_EQ(w.exec(), QDialog::Accepted);
    EXPECT_EQ(w.EMPRESA(), 1);
    QTimer::singleShot(0, &w, [&w] { w.cancelar()->click(); });
    EXPECT_EQ(w.exec(), QDialog::Rejected);
}

}  // namespace
