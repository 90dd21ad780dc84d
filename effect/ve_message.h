// The wire form of the effect link: one poke of a text value to a named
// item, as one message on a local socket named for the effect program's
// application and topic ("KOVA VE", "LT_RECV") in the user's private runtime
// folder. Shared by the player (sender) and kova-ve-monitor (receiver).
//
// A message is a 4-byte big-endian payload length, then the payload: the
// item name, one NUL byte, the value in UTF-8. The receiver answers each
// whole message with one byte kPokeAck; a payload over kMaxPokeBytes, or one
// without the NUL, is refused and the connection closed.
#pragma once

#include <QByteArray>
#include <QString>

namespace kova::effect {

inline constexpr qint64 kMaxPokeBytes = 64 * 1024;
inline constexpr char kPokeAck = '\x06';

struct Poke {
    QString item;
    QString value;
};

// The message for one poke; empty when it would exceed kMaxPokeBytes or the
// item is empty or holds a NUL.
QByteArray encodePoke(const QString& item, const QString& value);

enum class TakeResult {
    Incomplete,  // more bytes are needed
    Taken,       // one message was taken from the front of the buffer
    Bad,         // the front of the buffer is no message: drop the connection
};
TakeResult takePoke(QByteArray& buffer, Poke& out);

// Where the effect program listens: <private runtime folder>/KOVA_VE.LT_RECV.
// Empty when this user has no private runtime folder.
QString effectSocketPath();

}  // namespace kova::effect
