/*
 * Serves the MPRIS player on the session bus. The constructor ties the player's, sound state's and
 * list's change signals to refresh(). refresh() compares the freshly computed properties with the
 * set last announced and sends only the ones that changed. publish() creates the two adaptors and
 * must succeed before any signal goes out. Every bus command becomes an ActionId trigger, so a
 * command the program has disabled does nothing.
 */
#include "desktop/mpris.h"

#include <QDBusMessage>
#include <QFileInfo>
#include <QUrl>

#include <cmath>

#include "app/command_line.h"
#include "desktop/mpris_adaptors.h"
#include "player/player.h"
#include "playlist/program_list.h"
#include "sound/sound_state.h"

namespace kova::desktop {

using panels::ActionId;

namespace {

// MPRIS counts time in microseconds, while the player works in whole seconds.
constexpr qlonglong kUsPerSec = 1000000;

// The values compared against Player::state() here; any other value is reported as Stopped.
enum PlayerState { kStopped = 0, kPlaying = 1, kPaused = 2 };

}  // namespace

Mpris::Mpris(MprisParts parts, QObject* parent) : QObject(parent), m_parts(std::move(parts)) {
    player::Player& p = m_parts.player;
    connect(&p, &player::Player::stateChanged, this, &Mpris::refresh);
    // The counter goes up for every opened stream, even when the same file is reopened, so each
    // stream gets its own track id.
    connect(&p, &player::Player::streamOpened, this, [this] {
        ++m_trackNumber;
        refresh();
    });
    connect(&p, &player::Player::fileReleased, this, &Mpris::refresh);
    connect(&p, &player::Player::openAttempted, this, &Mpris::refresh);
    connect(&p, &player::Player::seekJumped, this, [this](int sec) {
        // The adaptor exists only after a successful publish, so findChild would find nothing
        // before that.
        if (!m_published) return;
        emit findChild<MprisPlayerAdaptor*>()->Seeked(qlonglong(sec) * kUsPerSec);
    });
    connect(&m_parts.sound, &sound::SoundState::repeatChanged, this, &Mpris::refresh);
    connect(&m_parts.sound, &sound::SoundState::volumeChanged, this, &Mpris::refresh);
    connect(&m_parts.list, &playlist::ProgramList::modeChanged, this, &Mpris::refresh);
    connect(&m_parts.list, &playlist::ProgramList::currentChanged, this, &Mpris::refresh);
}

Mpris::~Mpris() {
    // Only a published object holds a path and a name on the bus that need giving back.
    if (!m_published) return;
    m_bus.unregisterObject(kObjectPath);
    m_bus.unregisterService(kServiceName);
}

bool Mpris::publish(QDBusConnection bus) {
    if (m_published || !bus.isConnected()) return false;
    // The adaptors must be children of this object before registerObject, because ExportAdaptors
    // exports the adaptors present at that moment. They are deleted on failure so that a later
    // publish starts afresh.
    auto* root = new MprisRootAdaptor(this, *this);
    auto* playerAdaptor = new MprisPlayerAdaptor(this, *this);
    if (!bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors)) {
        delete root;
        delete playerAdaptor;
        return false;
    }
    // A second player of ours on the same bus (another user's session
    // shares none) would be refused the name: it stays unpublished rather
    // than take another, so that the desktop sees one KOVA PLAYER.
    if (!bus.registerService(kServiceName)) {
        bus.unregisterObject(kObjectPath);
        delete root;
        delete playerAdaptor;
        return false;
    }
    m_bus = bus;
    m_published = true;
    // Seeds the announced set so that the first refresh sends only what has changed since
    // publishing.
    m_announced = playerProperties();
    return true;
}

// ---- properties

QString Mpris::playbackStatus() const {
    switch (m_parts.player.state()) {
        case kPlaying:
            return QStringLiteral("Playing");
        case kPaused:
            return QStringLiteral("Paused");
        default:
            return QStringLiteral("Stopped");
    }
}

QString Mpris::loopStatus() const {
    return m_parts.sound.repeat() ? QStringLiteral("Track") : QStringLiteral("None");
}

double Mpris::volume() const {
    const sound::SoundState& s = m_parts.sound;
    // Bars run from 0 (loudest) to 100 (silent).
    const int bar = s.commonVolume() ? s.mainBar() : std::min(s.leftBar(), s.rightBar());
    return std::clamp(100 - bar, 0, 100) / 100.0;
}

qlonglong Mpris::positionUs() const {
    // A negative position is reported as 0.
    return qlonglong(std::max(0, m_parts.player.positionSec())) * kUsPerSec;
}

QString Mpris::trackIdPath() const {
    // The third opened stream is "/org/kova/track/3"; before any stream opens, the NoTrack path is
    // used.
    return m_trackNumber > 0 ? QStringLiteral("/org/kova/track/%1").arg(m_trackNumber)
                             : QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
}

QVariantMap Mpris::metadata() const {
    const player::Player& p = m_parts.player;
    const QString file = p.currentFile().trimmed();
    // No metadata without a file, after a failed open, or before any stream has opened. The length
    // goes out in microseconds: 245 s becomes 245000000.
    if (file.isEmpty() || p.openFailedLast() || m_trackNumber == 0) return {};
    const player::StreamTexts texts = p.streamTexts();
    QVariantMap m;
    m.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackIdPath())));
    m.insert(QStringLiteral("mpris:length"), qlonglong(texts.totalSec) * kUsPerSec);
    m.insert(QStringLiteral("xesam:url"), QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
    m.insert(QStringLiteral("xesam:title"), texts.title);
    return m;
}

bool Mpris::canPlay() const {
    return !m_parts.player.currentFile().trimmed().isEmpty() && !m_parts.player.openFailedLast();
}

bool Mpris::canGoNext() const {
    // Stepping needs the action to be enabled and the list's mode to be anything other than Off.
    return m_parts.enabled(ActionId::NextEntry) && m_parts.list.mode() != playlist::ProgramList::Mode::Off;
}

bool Mpris::canGoPrevious() const {
    return m_parts.enabled(ActionId::Previous) && m_parts.list.mode() != playlist::ProgramList::Mode::Off;
}

bool Mpris::canSeek() const {
    // Seeking needs a known length greater than zero.
    return canPlay() && m_parts.player.streamTexts().totalSec > 0;
}

QVariantMap Mpris::playerProperties() const {
    return {
        {QStringLiteral("PlaybackStatus"), playbackStatus()},
        {QStringLiteral("LoopStatus"), loopStatus()},
        {QStringLiteral("Volume"), volume()},
        {QStringLiteral("Metadata"), metadata()},
        {QStringLiteral("CanGoNext"), canGoNext()},
        {QStringLiteral("CanGoPrevious"), canGoPrevious()},
        {QStringLiteral("CanPlay"), canPlay()},
        {QStringLiteral("CanPause"), canPlay()},
        {QStringLiteral("CanSeek"), canSeek()},
    };
}

// Only the properties that changed are sent. If only the volume moved, the signal carries Volume
// alone, and its third argument, the list of invalidated properties, is empty. The whole set then
// becomes the new baseline.
void Mpris::refresh() {
    if (!m_published) return;
    const QVariantMap now = playerProperties();
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (m_announced.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    if (changed.isEmpty()) return;
    m_announced = now;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    m_bus.send(signal);
}

// ---- methods

void Mpris::Play() {
    // A paused player gets the Play action too; only a playing one is left alone.
    if (m_parts.player.state() != kPlaying) m_parts.trigger(ActionId::Play);
}

void Mpris::Pause() {
    if (m_parts.player.state() == kPlaying) m_parts.trigger(ActionId::Pause);
}

void Mpris::PlayPause() {
    if (m_parts.player.state() == kStopped)
        m_parts.trigger(ActionId::Play);
    else
        m_parts.trigger(ActionId::Pause);  // pauses, or resumes when paused
}

void Mpris::Stop() {
    m_parts.trigger(ActionId::Stop);
}

void Mpris::Next() {
    // Goes through canGoNext, so a disabled action or a list in Off mode ignores the request, as
    // does Seek past the end.
    if (canGoNext()) m_parts.trigger(ActionId::NextEntry);
}

void Mpris::Previous() {
    if (canGoPrevious()) m_parts.trigger(ActionId::Previous);
}

void Mpris::Seek(qlonglong offsetUs) {
    if (!canSeek()) return;
    const qlonglong total = qlonglong(m_parts.player.streamTexts().totalSec) * kUsPerSec;
    // From 100 s into a 240 s track, an offset of -150 s gives -50 s, so the seek goes to 0. An
    // offset of +200 s gives 300 s, which is past the end, so Next is called instead.
    const qlonglong target = positionUs() + offsetUs;
    // Past the end is the next track (the list steps); before the start is
    // the start.
    if (target > total) {
        Next();
        return;
    }
    // Whole seconds only: 12.7 s seeks to 12 s.
    m_parts.player.seekTo(int(std::max<qlonglong>(0, target) / kUsPerSec));
}

void Mpris::SetPosition(const QDBusObjectPath& trackId, qlonglong positionUs) {
    // A request for an earlier track id is dropped, so a late request cannot move a newer stream.
    if (!canSeek() || trackId.path() != trackIdPath()) return;
    const qlonglong total = qlonglong(m_parts.player.streamTexts().totalSec) * kUsPerSec;
    // A position out of range is ignored rather than clamped, and it never steps to the next
    // track.
    if (positionUs < 0 || positionUs > total) return;
    m_parts.player.seekTo(int(positionUs / kUsPerSec));
}

void Mpris::OpenUri(const QString& uri) {
    // StrictMode rejects malformed URIs. The file must be local, absolute, an existing regular
    // file and have an audio extension.
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile()) return;
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile() || !app::hasAudioExtension(path)) return;
    m_parts.openFile(info.absoluteFilePath());
}

void Mpris::setLoopStatus(const QString& status) {
    bool on;
    if (status == QLatin1String("None"))
        on = false;
    else if (status == QLatin1String("Track") || status == QLatin1String("Playlist"))
        on = true;  // the player repeats the track it plays
    else
        return;
    // Repeat is a toggle, so it is triggered only when the requested state differs from the
    // current one.
    if (on != m_parts.sound.repeat()) m_parts.trigger(ActionId::Repeat);
    // A value the player does not keep ("Playlist") is answered with its own.
    refresh();
}

void Mpris::setVolume(double volume) {
    if (!std::isfinite(volume)) return;
    // A volume of 0.7 becomes 70, which is bar 30. Values outside 0..1 are clamped first, and NaN
    // or infinity are ignored.
    const int bar = 100 - int(std::lround(std::clamp(volume, 0.0, 1.0) * 100));
    if (m_parts.sound.commonVolume())
        m_parts.sound.setMainBar(bar);
    else
        m_parts.sound.setBars(bar, bar);
}

void Mpris::Raise() {
    // Raise and Quit go through the program's own panel and Quit action.
    m_parts.raise();
}

void Mpris::Quit() {
    m_parts.trigger(ActionId::Quit);
}

}  // namespace kova::desktop
