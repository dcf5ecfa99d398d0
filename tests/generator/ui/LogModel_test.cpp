// The "Log de Erros" grid over the run's log: the rows as found, a title click's order kept when
// the log grows, and the status cell that shows the status text.
#include "generator/ui/LogModel.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace karvo::generator;

namespace {

QStringList coluna(const LogModel& model, int column) {
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts << model.index(r, column).data().toString();
    return texts;
}

TEST(LogModel, ShowsSortsAndFollowsTheLog) {
    GenerationLog log;
    const QDateTime when(QDate(2014, 3, 31), QTime(9, 5, 7));
    log.add(GenerationLog::kAdvertencia, QStringLiteral("LQD0314.TXT"),
            QStringLiteral("Numero da Liquidação"), QStringLiteral("B liquidação"), QStringLiteral("Corrija"),
            20, when);
    log.add(GenerationLog::kErro, QStringLiteral("EMP0314.TXT"), QStringLiteral("Credor"),
            QStringLiteral("A credor"), QString(), 3, when);
    LogModel model(&log);
    model.refresh();
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 8);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Nrº Linha"));
    EXPECT_EQ(coluna(model, 1), (QStringList{"LQD0314.TXT", "EMP0314.TXT"}));
    EXPECT_EQ(model.index(0, 0).data(Qt::UserRole).toString(), QStringLiteral("ADVERTENCIA"));
    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).isNull());
    EXPECT_EQ(model.index(0, 6).data().toString(), QStringLiteral("31/03/2014"));
    EXPECT_EQ(model.index(0, 7).data().toString(), QStringLiteral("09:05:07"));

    model.sort(3, Qt::AscendingOrder);  // by line number, as numbers
    EXPECT_EQ(coluna(model, 3), (QStringList{"3", "20"}));
    log.add(GenerationLog::kErro, QStringLiteral("OPS0314.TXT"), QStringLiteral("Conta"),
            QStringLiteral("C conta"), QString(), 100, when);
    model.refresh();
    EXPECT_EQ(coluna(model, 3), (QStringList{"3", "20", "100"})) << "the order chosen stays";
    model.sort(4, Qt::DescendingOrder);
    EXPECT_EQ(coluna(model, 4), (QStringList{"C conta", "B liquidação", "A credor"}));

    // A new run clears the log while the grid still shows the last one: blank rows, no crash.
    log.clear();
    log.add(GenerationLog::kErro, QStringLiteral("IDE.TXT"), QStringLiteral("Município"), QStringLiteral("D"),
            QString(), 1, when);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(coluna(model, 4), (QStringList{"", "D", ""}));
    model.refresh();
    EXPECT_EQ(coluna(model, 4), (QStringList{"D"}));
}

}  // namespace
