/*
 * D-Bus adaptors for the MPRIS object. The root adaptor carries the MediaPlayer2 interface (Raise,
 * Quit, the MIME types the player opens) and the player adaptor carries the Player interface.
 * Every property read, property write and method forwards directly to the Mpris object, which
 * holds all state and rules; the adaptors keep nothing but a reference to it. Mpris::publish
 * creates both with the Mpris as their parent object, before the object is registered on the bus.
 */
#include "desktop/mpris_adaptors.h"

#include "desktop/mpris.h"

namespace kova::desktop {

// The QObject given becomes the adaptor's parent, which ties the adaptor's lifetime to that
// object.
MprisRootAdaptor::MprisRootAdaptor(QObject* object, Mpris& mpris) : QDBusAbstractAdaptor(object), m_mpris(mpris) {}

QStringList MprisRootAdaptor::supportedMimeTypes() const {
    // What the player opens: MPEG audio and PCM WAVE.
    return {QStringLiteral("audio/mpeg"),  QStringLiteral("audio/x-mp3"),   QStringLiteral("audio/x-mpeg"),
            QStringLiteral("audio/x-mp2"), QStringLiteral("audio/x-mp1"),   QStringLiteral("audio/wav"),
            QStringLiteral("audio/x-wav"), QStringLiteral("audio/vnd.wave")};
}

void MprisRootAdaptor::Raise() {
    m_mpris.Raise();
}

void MprisRootAdaptor::Quit() {
    m_mpris.Quit();
}

// Same pattern as the root adaptor: parented to the object and forwarding to the Mpris it
// references.
MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* object, Mpris& mpris) : QDBusAbstractAdaptor(object), m_mpris(mpris) {}

QString MprisPlayerAdaptor::playbackStatus() const {
    return m_mpris.playbackStatus();
}
QString MprisPlayerAdaptor::loopStatus() const {
    return m_mpris.loopStatus();
}
void MprisPlayerAdaptor::setLoopStatus(const QString& status) {
    m_mpris.setLoopStatus(status);
}
QVariantMap MprisPlayerAdaptor::metadata() const {
    return m_mpris.metadata();
}
double MprisPlayerAdaptor::volume() const {
    return m_mpris.volume();
}
void MprisPlayerAdaptor::setVolume(double volume) {
    m_mpris.setVolume(volume);
}
// The bus Position property, which the Mpris computes in microseconds from whole seconds.
qlonglong MprisPlayerAdaptor::position() const {
    return m_mpris.positionUs();
}
bool MprisPlayerAdaptor::canGoNext() const {
    return m_mpris.canGoNext();
}
bool MprisPlayerAdaptor::canGoPrevious() const {
    return m_mpris.canGoPrevious();
}
bool MprisPlayerAdaptor::canPlay() const {
    return m_mpris.canPlay();
}
// CanPause uses the same test as CanPlay: a file is loaded and its last open did not fail.
bool MprisPlayerAdaptor::canPause() const {
    return m_mpris.canPlay();
}
bool MprisPlayerAdaptor::canSeek() const {
    return m_mpris.canSeek();
}

void MprisPlayerAdaptor::Play() {
    m_mpris.Play();
}
void MprisPlayerAdaptor::Pause() {
    m_mpris.Pause();
}
void MprisPlayerAdaptor::PlayPause() {
    m_mpris.PlayPause();
}
void MprisPlayerAdaptor::Stop() {
    m_mpris.Stop();
}
void MprisPlayerAdaptor::Next() {
    m_mpris.Next();
}
void MprisPlayerAdaptor::Previous() {
    m_mpris.Previous();
}
// The offset is in microseconds; Mpris::Seek clamps it before the start and steps to the next
// track past the end.
void MprisPlayerAdaptor::Seek(qlonglong Offset) {
    m_mpris.Seek(Offset);
}
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
    m_mpris.SetPosition(TrackId, Position);
}
void MprisPlayerAdaptor::OpenUri(const QString& Uri) {
    m_mpris.OpenUri(Uri);
}

}  // namespace kova::desktop
