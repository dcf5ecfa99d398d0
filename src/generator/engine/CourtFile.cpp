#include "generator/engine/CourtFile.h"

#include "platform/core/Cp1252.h"
#include "platform/core/SaveFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace karvo::generator {
namespace {

// Above the save file's own buffer (16 KB), so that each block goes to the system in one call.
constexpr qsizetype kBlocoCourtFile = 256 * 1024;

}  // namespace

CourtFile::CourtFile(const QString& path, const DeviceFactory& factory) : m_path(path) {
    if (factory) {
        m_device = factory(path);
    } else {
        auto file = std::make_unique<QSaveFile>(path);
        file->open(QIODevice::WriteOnly);
        m_device = std::move(file);
        m_emBlocos = true;
        m_bloco.reserve(kBlocoCourtFile + 4096);
    }
    if (!m_device || !m_device->isOpen())
        fail(m_device ? motivoErroArquivo(*m_device) : QString());
}

CourtFile::~CourtFile() {
    if (!m_done)
        abandon();
}

void CourtFile::fail(const QString& detail) {
    abandon();
    QString text = QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(m_path);
    if (!detail.isEmpty())
        text += u'\n' + detail;
    throw RunError(text);
}

void CourtFile::writeLine(const QString& line) {
    m_linha.reserve(line.size() + 2);
    cp1252::encodeInto(line, m_linha);
    m_linha.append("\r\n", 2);
    if (m_emBlocos) {
        m_bloco.append(m_linha);
        m_size += m_linha.size();
        if (m_bloco.size() >= kBlocoCourtFile)
            escoaBloco();
        return;
    }
    QString motivo;
    if (!gravaTudo(*m_device, m_linha, &motivo))
        fail(motivo);
    m_size += m_linha.size();
}

void CourtFile::escoaBloco() {
    if (m_bloco.isEmpty())
        return;
    QString motivo;
    if (!gravaTudo(*m_device, m_bloco, &motivo))
        fail(motivo);
    m_bloco.resize(0);  // keeps its room for the next block
}

void CourtFile::commit() {
    escoaBloco();
    if (auto* file = qobject_cast<QSaveFile*>(m_device.get())) {
        QString motivo;
        if (!concluiGravacao(*file, &motivo)) {
            m_done = true;  // the save file has already gone
            fail(motivo);
        }
    } else {
        m_device->close();
    }
    m_done = true;
}

void CourtFile::abandon() {
    if (m_done || !m_device)
        return;
    m_done = true;
    m_bloco = QByteArray();
    if (auto* file = qobject_cast<QSaveFile*>(m_device.get()))
        file->cancelWriting();  // its temporary file goes with it; the target is never touched
    else
        m_device->close();
    m_device.reset();
}

}  // namespace karvo::generator
