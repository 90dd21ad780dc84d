// Check marks and enabled states of the tray owner's menu items that the
// panels change. The tray menus read these when they are shown, so that the
// panels never need the menus to exist.
#pragma once

namespace kova::panels {

struct MenuState {
    bool mnMute = false;               // "ミュート(&M)"
    bool mnRepeat = false;             // "1曲リピート(&R)"
    bool mnFadeIn = false;             // "フェードイン(&I)"
    bool mnFadeOut = false;            // "フェードアウト(&O)"
    bool mnuhEnabled = false;          // "メインパネルを開く(&O)..."
    bool nextEnabled = false;          // "次の曲(&S)"
    bool prevEnabled = false;          // "前の曲(&R)"
    bool unProgramEnabled = false;     // "Un PROGRAM(&U)"
    bool normalProgramEnabled = true;  // "Normal PROGRAM(&N)"
    bool folderProgramEnabled = true;  // "Folder PROGRAM(&F)"
    bool riffMp3Enabled = false;       // "RIFF MP3"
    bool riffWavEnabled = false;       // "RIFF WAV"
    bool riffToMp3Enabled = false;     // "RIFF→MP3"
    bool cutMacBinaryEnabled = false;  // "Cut Mac Binary"
    bool alwaysOnTop = false;          // "常に前面表示する"
    bool noTrayIcon = false;           // "タスクトレイに常駐させない"
    bool trayOnly = false;             // "常にタスクトレイに格納する"
};

}  // namespace kova::panels
