// The MPRIS2 remote control ("org.mpris.MediaPlayer2.kova"): the desktop's
// media keys, sound applet and lock screen play, pause, step and seek the
// player through it, and read what it plays.
//
// Every command goes through the same actions the panel's buttons trigger
// (ActionId), so the panels, the tray and the desktop always agree; the
// properties are read from the player, the sound state and the list, and
// each change is announced with PropertiesChanged as those announce theirs.
//
// User-interface thread only. Without a bus (or when the name cannot be
// had) nothing is published and the program runs as before.
#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

#include <functional>

#include "panels/actions.h"

namespace kova::player {
class Player;
}
namespace kova::sound {
class SoundState;
}
namespace kova::playlist {
class ProgramList;
}

namespace kova::desktop {

// What the remote control needs of the program.
struct MprisParts {
    player::Player& player;
    sound::SoundState& sound;
    playlist::ProgramList& list;
    // The program's actions: triggers one (disabled ones do nothing), and
    // says whether one is enabled.
    std::function<void(panels::ActionId)> trigger;
    std::function<bool(panels::ActionId)> enabled;
    // Brings the panel in use to the front, out of the tray if need be.
    std::function<void()> raise;
    // Opens one local audio file and plays it, as a file dropped on a panel.
    std::function<void(const QString& path)> openFile;
};

class Mpris : public QObject {
    Q_OBJECT

public:
    static inline const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.kova");
    static inline const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

    explicit Mpris(MprisParts parts, QObject* parent = nullptr);
    ~Mpris() override;

    // Publishes the object and takes the service name on `bus`. False when
    // the bus is not connected or refuses; nothing is then published.
    bool publish(QDBusConnection bus);
    bool published() const { return m_published; }

    // ---- what the bus reads (org.mpris.MediaPlayer2.Player)
    QString playbackStatus() const;  // "Playing", "Paused", "Stopped"
    QString loopStatus() const;      // "Track" while repeat is on, else "None"
    double volume() const;           // 0..1, the louder bar
    qlonglong positionUs() const;
    QVariantMap metadata() const;
    bool canPlay() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canSeek() const;

    // ---- what the bus asks
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    void Seek(qlonglong offsetUs);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong positionUs);
    // Local files only ("file:" URIs with an audio extension that exist);
    // anything else is left alone.
    void OpenUri(const QString& uri);
    void setLoopStatus(const QString& status);
    void setVolume(double volume);
    void Raise();
    void Quit();

    // Announces every property that differs from what was last announced.
    // Called on the player's, the sound state's and the list's signals, and
    // by the program when an action's enabled state changes.
    void refresh();

private:
    QVariantMap playerProperties() const;
    QString trackIdPath() const;

    MprisParts m_parts;
    QDBusConnection m_bus{QString()};
    bool m_published = false;
    QVariantMap m_announced;
    int m_trackNumber = 0;  // counts the opened streams; the track id's tail
};

}  // namespace kova::desktop
