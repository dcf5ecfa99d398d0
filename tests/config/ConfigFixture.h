#pragma once

// What the window tests of the configuration windows share: an installation in a temporary program
// folder (GALM.INI in local mode for 2014) on a fresh database, with the court tables in the tables
// folder, and the data module connected to it.
#include "../shell/ShellTestSupport.h"
#include "TestDatabase.h"
#include "forms/DateEdit.h"
#include "platform/core/Decimal.h"
#include "platform/db/Database.h"
#include "shell/BaseDados.h"
#include "shell/Paths.h"
#include "shell/ui/Application.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace karvo::test {

// Copies every file of a folder of the source tree into `target`.
inline void copiaPasta(const QString& source, const QString& target) {
    QDir().mkpath(target);
    const QDir from(sourcePath(source));
    for (const QString& name : from.entryList(QDir::Files)) {
        QFile::remove(QDir(target).filePath(name));
        QFile::copy(from.filePath(name), QDir(target).filePath(name));
    }
}

inline void copiaArquivo(const QString& source, const QString& targetFolder) {
    QDir().mkpath(targetFolder);
    const QString target = QDir(targetFolder).filePath(QFileInfo(source).fileName());
    QFile::remove(target);
    QFile::copy(sourcePath(source), target);
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

class Instalacao {
  public:
    // scripts: folders run after the schema ("db/demo" for the demo municipality).
    explicit Instalacao(const QStringList& scripts = {QStringLiteral("db/demo")},
                        const QString& tabelas = QStringLiteral("db/demo/MELDRA"))
        : m_db(scripts) {
        shell::ui::installApplicationIdentity();
        m_folder.useDatabase(m_db);
        QDir().mkpath(dados());
        copiaPasta(tabelas, this->tabelas());
        dm = std::make_unique<shell::TDM>();
        dm->Open();
    }
    ~Instalacao() {
        dm.reset();  // the data module's attachment goes before the database
    }

    TestDatabase& db() { return m_db; }
    // CaminhoDB "D" and "TD" of the installation.
    QString dados() const { return m_folder.path() + QStringLiteral("data/ARQ2014/"); }
    QString tabelas() const { return m_folder.path() + QStringLiteral("data/MELDRA/"); }
    QString programa() const { return m_folder.path(); }
    const ProgramFolder& folder() const { return m_folder; }

    // The demo's organ-type file in the data folder.
    void copiaTipoOrgaoDemo() { copiaArquivo(QStringLiteral("db/demo/data/TIPO_ORGAO.XML"), dados()); }

    void run(const QString& sql) { m_db.run(sql); }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) {
        db::Transaction tx(m_db.connection(), db::Transaction::Mode::ReadOnly);
        const QVariant v = tx.scalar(sql, params);
        tx.commit();
        return v;
    }

    std::unique_ptr<shell::TDM> dm;

  private:
    TestDatabase m_db;
    ProgramFolder m_folder;
};

// A value as text; an exact number with its decimals ("1500.00").
inline QString texto(const QVariant& v) {
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toString();
    return v.toString();
}

// Types a text into a control key by key as the user does (accented letters too).
inline void digita(QWidget* control, const QString& texto) {
    for (const QChar c : texto) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &release);
    }
}

// Clears the line edit, or the date edit, that a window names `nome` and types `texto` into it.
inline void digitaNoCampo(QWidget& janela, const char* nome, const QString& texto) {
    QLineEdit* edit = nullptr;
    if (auto* data = janela.findChild<forms::TDateEdit*>(QString::fromLatin1(nome)))
        edit = data->edit();
    else
        edit = janela.findChild<QLineEdit*>(QString::fromLatin1(nome));
    ASSERT_NE(edit, nullptr) << nome;
    edit->clear();
    QTest::keyClicks(edit, texto);
}

// Shows `janela` as the main window does its single child: maximised in a frame of `area`, both
// freed when closed. Returns the frame.
inline QPointer<QMdiSubWindow> abreComoFilha(QMdiArea& area, QWidget* janela) {
    area.show();
    janela->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QMdiSubWindow> moldura = area.addSubWindow(janela);
    moldura->setAttribute(Qt::WA_DeleteOnClose);
    moldura->showMaximized();
    return moldura;
}

// Runs `action` on the modal window of type W that the next call opens (then the call returns).
template <class W>
void quandoAbrirModal(std::function<void(W*)> action) {
    auto tentativa = std::make_shared<std::function<void(int)>>();
    *tentativa = [action, tentativa](int restantes) {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            action(w);
            return;
        }
        if (restantes > 0)
            QTimer::singleShot(10, [tentativa, restantes] { (*tentativa)(restantes - 1); });
    };
    QTimer::singleShot(0, [tentativa] { (*tentativa)(500); });
}

}  // namespace karvo::test
