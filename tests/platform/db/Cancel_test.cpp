// A statement stopped from another thread, the way a window's "Cancelar" and the program's end stop
// the work of a connection.
#include "platform/db/Cancel.h"
#include "TestDatabase.h"
#include "platform/core/Encerramento.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <thread>

using namespace karvo::db;

namespace {

// A block that counts to `vezes`: kMuitas take long enough to be seen running and stopped.
QString contaAte(qint64 vezes) {
    return QStringLiteral(
               "EXECUTE BLOCK RETURNS (N BIGINT) AS BEGIN N = 0; WHILE (N < %1) DO N = N + 1; SUSPEND; END")
        .arg(vezes);
}

constexpr qint64 kMuitas = 200000000;

qint64 conta(Connection& connection, qint64 vezes) {
    Transaction tx(connection, Transaction::Mode::ReadOnly);
    Statement s(connection, contaAte(vezes));
    s.execute(tx);
    return s.next() ? s.value(0).toLongLong() : -1;
}

// Whether the error a statement gave is the one a cancel gives.
bool foiCancelado(const std::exception_ptr& erro) {
    try {
        if (erro)
            std::rethrow_exception(erro);
    } catch (const Error& e) {
        return isCancelled(e);
    } catch (...) {
    }
    return false;
}

TEST(Cancel, AStatementUnderWayStopsWhenAnotherThreadCancelsIt) {
    karvo::test::TestDatabase db;
    const std::unique_ptr<Connection> trabalho = db.attachAnother();
    std::exception_ptr erro;
    qint64 contado = -1;
    std::atomic<bool> acabou{false};
    std::thread worker([&] {
        try {
            contado = conta(*trabalho, kMuitas);
        } catch (...) {
            erro = std::current_exception();
        }
        acabou = true;
    });
    // Cancelled once the engine shows the count running (seen from the test's own attachment).
    const bool rodando = karvo::test::waitUntilRunning(db.connection(), QStringLiteral("EXECUTE BLOCK"),
                                                       [&] { return acabou.load(); });
    cancelOperation(*trabalho);
    worker.join();
    ASSERT_TRUE(rodando) << "the count was never seen running";
    EXPECT_TRUE(foiCancelado(erro)) << "counted to " << contado;
    // The connection goes on.
    EXPECT_EQ(conta(*trabalho, 10), 10);
}

// The engine forgets a cancel that comes while nothing runs, so the program's end asks again
// while the work that registered its cancel is there: a statement that starts just after the end
// was asked for stops too.
TEST(Cancel, AStatementStartedAfterTheEndWasAskedForStopsToo) {
    karvo::test::TestDatabase db;
    Connection& c = db.connection();
    auto aoEncerrar = std::make_unique<karvo::AoEncerrar>([&c] { cancelOperation(c); });
    karvo::pedeEncerramento();
    std::thread fim([pedido = karvo::pedidoDeEncerramento()] {
        karvo::encerraEInsiste(pedido, std::chrono::minutes(1));
    });
    std::exception_ptr erro;
    qint64 contado = -1;
    try {
        contado = conta(c, kMuitas);
    } catch (...) {
        erro = std::current_exception();
    }
    aoEncerrar.reset();
    fim.join();
    karvo::esqueceEncerramento();
    EXPECT_TRUE(foiCancelado(erro)) << "counted to " << contado;
    EXPECT_EQ(conta(c, 10), 10);
}

}  // namespace
