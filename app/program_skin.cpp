// The program's skins, the skin window, and the about and readme windows.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/program.h"
#include "skin/frm_skin_chg.h"
#include "skin/panel_skinner.h"
#include "skin/skin_file.h"
#include "tools/form2.h"
#include "tools/frm_help.h"

namespace kova::app {

using config::Key;

// Created on first use and kept from then on, bound to the main panel and the shade panel.
skin::PanelSkinner& Program::skinner() {
    if (!m_skinner) m_skinner = std::make_unique<skin::PanelSkinner>(form1, form8);
    return *m_skinner;
}

// Loads a skin definition and applies it to both panels, recording it in settings; returns false
// for an empty name or a failed load.
bool Program::ApplySkin(const QString& skinDataFile, const QString& skinDataPath) {
    if (skinDataFile.isEmpty()) return false;
    // OK without a pick (the window reopened with only the applied file)
    // finds the bitmaps beside the definition, not in the current folder.
    const QString folder = skinDataPath.isEmpty() ? skin::folderOfSkinFile(skinDataFile) : skinDataPath;
    skin::SkinFile definition;
    // On failure Key::Skin is cleared, Key::SkinPath is left as it was, and no panel is touched.
    if (!definition.load(skinDataFile, folder)) {
        showMessage(QMessageBox::Warning, QString(), QStringLiteral("error"));
        showMessage(QMessageBox::NoIcon, QString(),
                    QStringLiteral("読み込みに失敗しました。メインパネルの表示がおかしくなる可能性があります。"));
        settings.set(Key::Skin, QString());
        return false;
    }
    skinner().apply(definition);
    settings.set(Key::Skin, skinDataFile);
    // The folder saved is the one the definition reports, which may differ from the folder passed
    // in.
    settings.set(Key::SkinPath, definition.folder());
    emit skinNameChanged(definition.name());
    // A successful apply closes the skin window if it is open.
    if (m_frmSkinChg) m_frmSkinChg->close();
    return true;
}

// If no skin was ever applied the skinner does not exist and the panels already show the built-in
// look, so only the settings and the shown name change.
void Program::restoreBuiltInSkin() {
    if (m_skinner) m_skinner->restoreBuiltIn();
    settings.set(Key::Skin, QString());
    settings.set(Key::SkinPath, QString());
    emit skinNameChanged(skin::kDefaultSkinName);
}

// Reads the Name entry of the Panelskin section from the applied file; with no skin applied the
// default name is returned.
QString Program::skinName() const {
    if (settings.st.TxtSkin.isEmpty()) return skin::kDefaultSkinName;
    return skin::ReadSkinEntry(settings.st.TxtSkin, QStringLiteral("Panelskin"), QStringLiteral("Name"));
}

// Looks beside the executable first, then in ../share/kova/skins; the first folder found is
// returned canonical with a trailing slash, else an empty string.
QString Program::shippedSkinsFolder() {
    const QString exe = QCoreApplication::applicationDirPath();
    if (exe.isEmpty()) return {};
    for (const QString& p : {exe + QStringLiteral("/skins"), exe + QStringLiteral("/../share/kova/skins")})
        if (QFileInfo(p).isDir()) return QFileInfo(p).canonicalFilePath() + QLatin1Char('/');
    return {};
}

// Built once and reused: the start folder is chosen only at that first build, but SkinDataFile is
// refreshed before each modal show.
skin::frmSkinChg* Program::showSkinWindow() {
    if (!m_frmSkinChg) {
        m_frmSkinChg = new skin::frmSkinChg(settings.st.TxtNetPath, &form1);
        m_frmSkinChg->applySkin = [this](const QString& file, const QString& folder) {
            return ApplySkin(file, folder);
        };
        m_frmSkinChg->restoreBuiltIn = [this] { restoreBuiltInSkin(); };
        // The lists start where the skins are: beside the applied one, else
        // among those shipped with the program, else the home folder.
        QString start = settings.st.TxtSkinPath;
        // A saved path that is no longer a folder counts as empty.
        if (start.isEmpty() || !QFileInfo(start).isDir()) start = shippedSkinsFolder();
        if (start.isEmpty()) start = QDir::homePath();
        m_frmSkinChg->pointListsAt(start);
    }
    if (!settings.st.TxtSkin.isEmpty()) m_frmSkinChg->SkinDataFile = settings.st.TxtSkin;
    m_frmSkinChg->showModal();
    return m_frmSkinChg;
}

skin::frmSkinChg* Program::skinWindowLoaded() const {
    return m_frmSkinChg;
}

// Toggles the about window: a click while it is visible closes it; otherwise it is made once and
// shown in front.
void Program::about_Click() {
    if (m_form2 && m_form2->isVisible()) {
        m_form2->close();
        return;
    }
    if (!m_form2) {
        m_form2 = new tools::Form2;
        m_form2->showReadme = [this] { showReadme(); };
    }
    m_form2->show();
    m_form2->raise();
    m_form2->activateWindow();
}

tools::Form2* Program::aboutWindowLoaded() const {
    return m_form2;
}

// Any earlier readme window is closed and a new one built, so each call shows a fresh window.
tools::frmHelp* Program::showReadme() {
    if (m_frmHelp) m_frmHelp->close();  // read afresh each time it is loaded
    m_frmHelp = new tools::frmHelp(
        [this](const QString& text) { showMessage(QMessageBox::Warning, QStringLiteral("KOVA PLAYER"), text); });
    m_frmHelp->show();
    return m_frmHelp;
}

tools::frmHelp* Program::readmeLoaded() const {
    return m_frmHelp;
}

}  // namespace kova::app
