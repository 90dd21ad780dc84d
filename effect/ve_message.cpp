/*
 * Builds and parses the length-prefixed poke messages of the effect link, and gives the socket
 * path both ends use. encodePoke yields one whole message. takePoke consumes messages one at a
 * time from a receive buffer that may hold part of a message or several.
 */
#include "effect/ve_message.h"

#include <QtEndian>

#include "platform/private_folder.h"

namespace kova::effect {

QByteArray encodePoke(const QString& item, const QString& value) {
    if (item.isEmpty() || item.contains(QChar(0))) return {};
    const QByteArray payload = item.toUtf8() + '\0' + value.toUtf8();
    if (payload.size() > kMaxPokeBytes) return {};
    QByteArray message(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), message.data());
    return message + payload;
}

TakeResult takePoke(QByteArray& buffer, Poke& out) {
    if (buffer.size() < 4) return TakeResult::Incomplete;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > quint32(kMaxPokeBytes)) return TakeResult::Bad;
    // The header is known to be there, so this subtraction cannot go below zero.
    if (quint32(buffer.size() - 4) < length) return TakeResult::Incomplete;
    const QByteArray payload = buffer.mid(4, qsizetype(length));
    const qsizetype nul = payload.indexOf('\0');
    // An index of 0 (empty item) or -1 (no NUL) is refused, and the buffer is left as it was.
    if (nul <= 0) return TakeResult::Bad;
    out.item = QString::fromUtf8(payload.left(nul));
    out.value = QString::fromUtf8(payload.mid(nul + 1));
    buffer.remove(0, 4 + qsizetype(length));
    return TakeResult::Taken;
}

QString effectSocketPath() {
    const QString folder = platform::choosePrivateFolder(platform::runtimeFolderCandidates()).folder;
    if (folder.isEmpty()) return {};
    return folder + QStringLiteral("/KOVA_VE.LT_RECV");
}

}  // namespace kova::effect
