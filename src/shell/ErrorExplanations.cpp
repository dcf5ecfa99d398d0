/*
 * Turns caught exceptions and database error texts into the user's message boxes.
 * describeException sorts an exception into a family, with its text and flags. explainException
 * then picks one box for that family by testing text fragments in a fixed order, where the first
 * match wins, and it can ask for a reconnect. explainDatabaseError instead collects a box for
 * every fragment it finds, reading the system's settings and lock row through the optional
 * lookups. describeSaveError gives a single text for a failed save, and most matching is done on
 * an upper-case copy of the message.
 */
#include "shell/ErrorExplanations.h"

#include "platform/core/UserMessage.h"
#include "platform/dataset/DataSetError.h"
#include "platform/db/Database.h"
#include "shell/Funcoes.h"
#include "shell/ShellErrors.h"

#include <QRegularExpression>
#include <stdexcept>

namespace karvo::shell {

namespace {

using funcoes::Upper;
using Icon = Explanation::Icon;

const QString kAtencao = QStringLiteral("Atenção");
const QString kEstrutura = QStringLiteral("ERRO DE ESTRUTURA");
const QString kFalhaConexao = QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!");

// The same text serves a lock conflict in describeSaveError and a deadlock in
// explainDatabaseError; the server's own message is appended at the end.
QString lockConflictText(const QString& msg) {
    return QStringLiteral(
               "Ocorreram Problemas e a operação foi cancelada!\r\rOutro usuário está alterando o mesmo "
               "registro. As suas alterações continuam na janela: tente novamente! Se persistir o problema "
               "entre em contato com seu representante ou suporte técnico, informando o problema "
               "abaixo.\r\rDescrição do problema: \r") +
           msg;
}

// The default caption and the information icon serve most rules; structure errors pass their own
// caption.
Explanation info(const QString& text, const QString& caption = kAtencao) {
    return {Icon::Information, caption, text};
}

// Text between the first quote (single or double) at or after `from` and the next quote of the same kind.
QString quotedAfter(const QString& message, qsizetype from) {
    // A negative start, as from an indexOf that found nothing, gives an empty name.
    if (from < 0)
        return {};
    qsizetype open = -1;
    for (qsizetype i = from; i < message.size(); ++i) {
        if (message.at(i) == u'\'' || message.at(i) == u'"') {
            open = i;
            break;
        }
    }
    if (open < 0)
        return {};
    // Example: in "Field 'NOME' not found", starting from "Field " gives open = 6 and close = 11,
    // so the result is "NOME". An unclosed quote returns everything after it.
    const qsizetype close = message.indexOf(message.at(open), open + 1);
    return close < 0 ? message.mid(open + 1) : message.mid(open + 1, close - open - 1);
}

// From `from` up to (not including) the next line feed, or to the end.
QString lineFrom(const QString& message, qsizetype from) {
    // A start at or past the end gives an empty line.
    if (from < 0 || from >= message.size())
        return {};
    const qsizetype lf = message.indexOf(u'\n', from);
    return lf < 0 ? message.mid(from) : message.mid(from, lf - from);
}

// The object named on a line of a server message; Firebird starts continuation lines with "-".
QString objectName(const QString& line) {
    return line.startsWith(u'-') ? line.mid(1) : line;
}

// The structure box of a field that a table lacks.
Explanation fieldNotFound(const QString& field, const QString& table, const QString& site) {
    return info(
        QStringLiteral("O Campo \"") + field + QStringLiteral("\" não foi encontrado na tabela ") + table +
            QStringLiteral("!! ") + u'\r' + QStringLiteral("Atualize a estrutura dos arquivos!!!") + u'\r' +
            QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de "
                           "Dados\" !!!") +
            QStringLiteral("\r\r") +
            QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das "
                           "tabelas\"-\"MELDRA\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site "
                           "\"") +
            site + QStringLiteral("\" - \"Downloads\"."),
        kEstrutura);
}

// The rules are tried in order and the first match returns, so order matters. For example, a
// message that is exactly "Key violation" gets the warning box before the later rule that also
// quotes the text. Unmatched non-empty text is shown as it is, and empty text gives no box.
std::optional<Explanation> dataAccessRule(const QString& m, const QString& site, bool* reconnect) {
    const QString up = Upper(m);
    const qsizetype fieldAt = m.indexOf(QLatin1String("Field"));
    if (fieldAt >= 0 && up.contains(QLatin1String("NOT FOUND"))) {
        // Example: "CLIENTES: Field 'NOME' not found" has fieldAt = 10, so left(10) is "CLIENTES:
        // " and chopping two characters leaves "CLIENTES". qMin keeps the chop within a shorter
        // prefix.
        QString table = m.left(fieldAt);
        table.chop(qMin<qsizetype>(2, table.size()));
        return fieldNotFound(quotedAfter(m, m.indexOf(QLatin1String("Field "))), table, site);
    }
    // Our in-memory tables say it in Portuguese and do not know the table's name.
    static const QRegularExpression ownFieldNotFound(
        QStringLiteral("^Campo \"([^\"]*)\" não encontrado\\.$"));
    // The pattern must match the whole message, and the table name is left empty.
    if (const QRegularExpressionMatch own = ownFieldNotFound.match(m); own.hasMatch())
        return fieldNotFound(own.captured(1), QString(), site);
    if (fieldAt >= 0 && up.contains(QLatin1String("IS NOT OF THE EXPECTED TYPE"))) {
        const QString field = quotedAfter(m, m.indexOf(QLatin1String("Field ")));
        return info(
            QStringLiteral("O Tipo do Campo \"") + field + QStringLiteral("\" foi modificado !!  ") + u'\r' +
                QStringLiteral("Atualize a estrutura dos arquivos!!!") + u'\r' +
                QStringLiteral("Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de "
                               "Dados\" - \"Correção da Estrutura\"!!!") +
                QStringLiteral("\r\r") +
                QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das "
                               "tabelas\" pela internet no site \"") +
                site + QStringLiteral("\" - \"Downloads\"."),
            kEstrutura);
    }
    // This is an exact comparison; longer texts containing the phrase fall through to the later
    // contains test.
    if (m == QLatin1String("Key violation"))
        return Explanation{Icon::Warning, kAtencao,
                           QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!")};
    if (m == QLatin1String("Master has detail records. Cannot delete or modify."))
        return info(
            QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) "
                           "cadastro(s).\r\rVerifique e tente novamente..."));
    if (m.contains(QLatin1String("a valid date")))
        return info(QStringLiteral("Data inválida, favor redigitá-la."));
    // Example: in "Field NOME must have a value", at = 11 and end = 10, so mid(6, 4) gives "NOME".
    // When the fragment starts within the first seven characters, the field is left empty.
    if (const qsizetype at = m.indexOf(QLatin1String("must have a value")); at >= 0) {
        const qsizetype end = at - 1;  // the blank before the fragment
        const QString field = end > 6 ? m.mid(6, end - 6) : QString();
        return info(QStringLiteral("O Campo ") + field + QStringLiteral(" deve ser preenchido!!"));
    }
    if (m.contains(QLatin1String("Record locked by another user")))
        return info(
            QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                           "Verifique, ou tente mais tarde."));
    if (m == QLatin1String("Record/Key deleted"))
        return info(QStringLiteral("Este registro foi excluído por outro usuário!!"));
    if (m.contains(QLatin1String("Field value required"))) {
        const qsizetype at = m.indexOf(QLatin1String("Field:"));
        QString field;
        if (at >= 0)
            field = m.mid(at + 7, at + 1 + 27);
        return info(QStringLiteral("O Campo ") + field + QStringLiteral(" deve ser preenchido!!"));
    }
    if (m == QLatin1String("Cannot perform this operation on a closed dataset"))
        return info(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"));
    if (m.contains(QLatin1String("There is no default printer currently selected")))
        return info(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão."));
    if (m.contains(QLatin1String("Table does not exist"))) {
        // Skipping six characters past "File: " leaves the file name, or nothing when that label
        // is absent.
        const qsizetype at = m.indexOf(QLatin1String("File: "));
        return info(QStringLiteral("O Arquivo não existe. -> ") + (at < 0 ? QString() : m.mid(at + 6)));
    }
    if (m.contains(QLatin1String("Dataset not in edit or insert mode")))
        return info(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"));
    if (m.contains(QLatin1String("Cannot focus a disable")))
        return info(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!"));
    if (m.contains(QLatin1String("empty dataset")))
        return info(QStringLiteral("Operação inválida em uma tabela vazia!!"));
    if (m.contains(QLatin1String("Circular datalinks are not")))
        return info(QStringLiteral("Ocorreu um Circular Datalink!!"));
    if (m.contains(QLatin1String("is not a valid floating point")))
        return info(QStringLiteral("Número inválido favor redigitá-lo!"));
    if (m.contains(QLatin1String("Key violation")))
        return info(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \r") + m);
    if (m.contains(QLatin1String("Invalid input value.")))
        return info(
            QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar "
                           "o conteúdo anterior"));
    // Example: "abc is not a valid value for field 'VALOR'. The allowed range is 1 to 100" gives
    // value "abc", field "VALOR", minimum "1" and maximum "100". toAt is the first "to" anywhere
    // in the message.
    if (const qsizetype at = m.indexOf(QLatin1String("is not a valid value for field")); at >= 0) {
        const QString value = m.left(at).trimmed();
        const QString field = quotedAfter(m, at).trimmed();
        const QString rangeKey = QStringLiteral("The allowed range is");
        const qsizetype rangeAt = m.indexOf(rangeKey);
        const qsizetype toAt = m.indexOf(QLatin1String("to"));
        QString minimum;
        if (rangeAt >= 0 && toAt > rangeAt + rangeKey.size())
            minimum = m.mid(rangeAt + rangeKey.size(), toAt - rangeAt - rangeKey.size()).trimmed();
        const QString maximum = toAt >= 0 ? m.mid(toAt + 2).trimmed() : QString();
        return info(QStringLiteral("O Valor Informado de: <") + value +
                    QStringLiteral("%> é Inválido!!  O Valor do "
                                   "Campo  <") +
                    field + QStringLiteral(">  deve estar entre  <") + minimum + QStringLiteral(">  e  <") +
                    maximum + QStringLiteral("%>"));
    }
    // reconnect is always a valid pointer here, because explainException passes the address of its
    // own field.
    if (up.contains(QLatin1String("UNABLE TO COMPLETE"))) {
        *reconnect = true;
        return info(connectionLostText(m));
    }
    if (!m.isEmpty())
        return info(m);
    return std::nullopt;
}

std::optional<Explanation> otherRule(const QString& m, bool connectionLost, const QString& site,
                                     bool* reconnect) {
    const QString up = Upper(m);
    // Example: "Dynamic SQL Error\n-Table unknown\n-FOO" puts at on "TABLE UNKNOWN". at + 14 skips
    // those 13 characters and the line feed, so lineFrom gives "-FOO" and objectName gives "FOO".
    if (const qsizetype at = up.indexOf(QLatin1String("TABLE UNKNOWN")); at >= 0) {
        // The table's name is on the line after the fragment.
        const QString table = objectName(lineFrom(m, at + 14));
        return info(
            QStringLiteral("A Tabela \"") + table +
                QStringLiteral("\" não foi encontrada no banco de dados !! ") + u'\r' +
                QStringLiteral("Atualize a estrutura dos arquivos!!!") + u'\r' +
                QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de "
                               "Dados\" !!!") +
                QStringLiteral("\r\r") +
                QStringLiteral(
                    "Caso a atualização não resolver o problema, atualize a \"Definição das "
                    "tabelas\"-\"MELDRA\" pelo atualizador automático ou pela internet no site \"") +
                site + QStringLiteral("\" - \"Downloads\". "),
            kEstrutura);
    }
    if (up.contains(QLatin1String("COLUMN UNKNOWN"))) {
        // The same skip as for tables: past "UNKNOWN" (7 characters) and the line feed to the line
        // that names the column.
        const QString column = objectName(lineFrom(m, up.indexOf(QLatin1String("UNKNOWN")) + 8));
        return info(
            QStringLiteral("O Campo \"") + column + QStringLiteral("\" não foi encontrado na tabela !! ") +
                u'\r' + QStringLiteral("Atualize a estrutura dos arquivos!!!") + u'\r' +
                QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de "
                               "Dados\" !!!") +
                QStringLiteral("\r\r") +
                QStringLiteral(
                    "Caso a atualização não resolver o problema, atualize a \"Definição das "
                    "tabelas\"-\"MELDRA\" através do módulo \"atualizador automático via internet\" "
                    "ou pelo site \"") +
                site + QStringLiteral("\" - \"Downloads\"."),
            kEstrutura);
    }
    // The local engine keeps the file for the one program that opened it: a second copy of the
    // program is refused with the engine's own words, which say nothing of the other copy.
    if (up.contains(QLatin1String("ALREADY OPENED WITH ENGINE INSTANCE"))) {
        QString file;
        if (const qsizetype at = up.indexOf(QLatin1String("FOR FILE \"")); at >= 0) {
            // Skipping the 10 characters of `FOR FILE "` reaches the file name, which runs up to
            // the next double quote. With no closing quote, mid's negative length returns the rest
            // of the message.
            const qsizetype start = at + 10;
            file = m.mid(start, m.indexOf(u'"', start) - start);
        }
        return info(QStringLiteral("A base de dados") +
                    (file.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(file)) +
                    QStringLiteral(" já está aberta por outra cópia do programa neste computador.\r\r"
                                   "Sem um servidor Firebird, só uma cópia do programa pode usar a base de "
                                   "dados de cada vez: feche a outra cópia e abra o programa novamente."));
    }
    // This comes after the structure and engine rules, so a flagged connection loss only takes
    // over errors those rules did not match.
    if (connectionLost || up.contains(QLatin1String("UNABLE TO COMPLETE"))) {
        *reconnect = true;
        return info(connectionLostText(m));
    }
    // Fallback: any other error is shown with its raw text.
    return info(QStringLiteral("O seguinte erro ocorreu...\rErro:") + m);
}

}  // namespace

HandlerOutcome explainException(ErrorFamily family, const QString& message, bool connectionLost,
                                const QString& supportSite) {
    HandlerOutcome out;
    switch (family) {
        case ErrorFamily::DataAccess:
            // For data access, the rule returns no box only when the message is empty.
            out.box = dataAccessRule(message, supportSite, &out.reconnect);
            break;
        case ErrorFamily::Conversion:
            // Conversion errors always produce a box, with the raw message appended.
            out.box = info(
                QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da "
                               "faixa permitida! O seguinte Erro Ocorreu:") +
                message);
            break;
        case ErrorFamily::Other:
            out.box = otherRule(message, connectionLost, supportSite, &out.reconnect);
            break;
    }
    return out;
}

// Example: with a reconnect failure "X", the text reads the connection-failure line, a blank line,
// "X", then the description and the original message. An empty failure omits the middle part.
QString connectionLostText(const QString& message, const QString& reconnectFailure) {
    const QString failure =
        reconnectFailure.isEmpty() ? QString() : QStringLiteral("\r\r") + reconnectFailure;
    return kFalhaConexao + failure + QStringLiteral("\r\rDescrição do problema: \r") + message;
}

QString internalErrorText() {
    return QStringLiteral(
        "Ocorreu uma falha interna do programa e a operação foi interrompida.\r\rTente novamente. Se a "
        "falha se repetir, informe o suporte técnico do sistema, dizendo o que estava fazendo.");
}

// Catch clauses are tried in order, so the first matching handler takes the exception.
// std::bad_alloc keeps the default family and shows a memory text instead of what().
CaughtError describeException(std::exception_ptr error) {
    CaughtError c;
    try {
        std::rethrow_exception(error);
    } catch (const db::Error& e) {
        c.family = ErrorFamily::Other;
        c.message = e.text();
        c.connectionLost = e.isConnectionLost();
        c.lockConflict = e.isLockConflict();
        c.uniqueViolation = e.isUniqueViolation();
    } catch (const dataset::DataSetError& e) {
        c.family = ErrorFamily::DataAccess;
        c.message = e.text();
    } catch (const ConversionError& e) {
        c.family = ErrorFamily::Conversion;
        c.message = e.text();
    } catch (const InvalidValue& e) {
        c.family = ErrorFamily::Conversion;
        c.message = e.userText();
    } catch (const std::bad_alloc&) {
        c.message = QStringLiteral(
            "Não há memória suficiente para concluir a operação. Feche outros programas e tente novamente.");
    } catch (const std::exception& e) {
        // Texts written for the user are shown as they are; any other is the program's own fault,
        // whose developer text goes to the diagnostic output only.
        if (const auto* message = dynamic_cast<const UserMessage*>(&e)) {
            c.message = message->userText();
        } else {
            // The developer's text goes only to the diagnostic output; the user sees
            // internalErrorText and internal is set.
            qWarning("internal error: %s", e.what());
            c.message = internalErrorText();
            c.internal = true;
        }
    } catch (...) {
        c.message = internalErrorText();
        c.internal = true;
    }
    return c;
}

QString describeSaveError(const db::Error& error) {
    // A lost connection takes precedence over a lock conflict when an error reports both.
    if (error.isConnectionLost())
        return connectionLostText(error.text());
    if (error.isLockConflict())
        return lockConflictText(error.text());
    return error.text();
}

// ---------------------------------------------------------------- Tratar_Erro

QList<Explanation> explainDatabaseError(const QString& message, const DatabaseLookups& lookups) {
    // Callers without a unique-violation flag rely on text matching alone.
    return explainDatabaseError(message, false, lookups);
}

// Unlike explainException, every matching rule adds its own box, so one message can produce
// several boxes. A generic box is appended when nothing matched or when the lock row could not be
// read.
QList<Explanation> explainDatabaseError(const QString& msg, bool uniqueViolation,
                                        const DatabaseLookups& lookups) {
    const QString up = Upper(msg);
    QList<Explanation> boxes;
    bool lockUnread = false;
    auto error = [&](const QString& text) { boxes.append({Icon::Error, QStringLiteral("Erro"), text}); };
    // A line feed, then the message from `at` up to and including the next double quote.
    auto retorna = [&](qsizetype at) {
        const qsizetype quote = msg.indexOf(u'"', at);
        return u'\n' + (quote < 0 ? msg.mid(at) : msg.mid(at, quote - at + 1));
    };

    // All four constraint fragments must appear. The box is added only when the settings lookup
    // exists, returns a row, and either flag is "N"; otherwise this rule adds nothing.
    if (up.contains(QLatin1String("UNQ1_DESCON_DETALHE")) &&
        up.contains(QLatin1String("_RECEIT_DESCON_DETALHE")) && up.contains(QLatin1String("_DESCSUB")) &&
        up.contains(QLatin1String("_SUBORD"))) {
        const auto settings = lookups.settings ? lookups.settings() : std::nullopt;
        if (settings &&
            (settings->receitaDetalhe == QLatin1String("N") || settings->ctaPagDesco == QLatin1String("N")))
            boxes.append(
                {Icon::Warning, kAtencao,
                 QStringLiteral(
                     "Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\rConforme "
                     "parametrizado, o sistema está controlando o saldo financeiro do desconto pelo "
                     "Detalhamento da "
                     "Ficha de Receita. \r\rVerifique se existe Detalhamento da Conta Corrente igual o "
                     "Detalhamento "
                     "da Ficha de Receita. \r\rOBS: Esta verificação ocorre independente do Detalhamento da "
                     "Conta "
                     "Corrente possuir data de encerramento. \r\rDescrição do problema: \r") +
                     msg});
    }
    if (up.contains(QLatin1String("DEADLOCK"))) {
        // The caller has rolled back; the user's changes are still in the window, to be saved again.
        boxes.append({Icon::Warning, kAtencao, lockConflictText(msg)});
    }
    if (const qsizetype at = up.indexOf(QLatin1String("VALOR_MENOR_ANULADO")); at >= 0)
        error(QStringLiteral(
                  "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido "
                  "já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:") +
              retorna(at));
    // "FK_" is matched anywhere in the text, not only as a constraint name.
    if (const qsizetype at = up.indexOf(QLatin1String("FK_")); at >= 0)
        error(QStringLiteral(
                  "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando "
                  "alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:") +
              retorna(at));
    // This box quotes the upper-case copy of the message, not the original.
    if (uniqueViolation || up.contains(QLatin1String("UNIQUE INDEX")) || up.contains(QLatin1String("PK_")))
        error(QStringLiteral(
                  "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será "
                  "cancelada.\r") +
              up);
    if (up.contains(QLatin1String("MUST HAVE A VALUE")))
        error(QStringLiteral(
            "Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"));
    if (up.contains(QLatin1String("COLUMN UNKNOWN")))
        error(QStringLiteral(
                  "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização "
                  "do MELDRA...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo "
                  "Não Encontrado:") +
              up);
    if (up.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) ||
        up.contains(QStringLiteral("FALHA CATASTRóFICA"))) {
        // With no lookup, or a lookup returning nothing, only lockUnread is set, which later
        // forces the generic box. A blocked flag of "S", after trimming, shows who locked the
        // database and why; any other value shows the raw message.
        const auto lock = lookups.lock ? lookups.lock() : std::nullopt;
        if (!lock)
            lockUnread = true;
        else if (lock->bloqBanco.trimmed() == QLatin1String("S"))
            error(QStringLiteral(
                      "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA "
                      "Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ") +
                  lock->bloqNome + u'\r' + QStringLiteral("Mensagem do usuário: ") + lock->bloqMsg +
                  QStringLiteral("\r\r") + QStringLiteral("Erro:") + msg);
        else
            error(msg);
    }
    // lockUnread adds the generic box even when other rules already added boxes.
    if (boxes.isEmpty() || lockUnread)
        error(QStringLiteral("Ocorreram Problemas...\r") + msg);
    return boxes;
}

}  // namespace karvo::shell
