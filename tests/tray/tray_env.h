// The whole program with a stand-in notification area, and answers for
// the message boxes.
#pragma once

#include <QMenu>

#include <deque>

#include "tools/pickers/ask.h"
#include "tray/tray_host.h"
#include "ui_env.h"

namespace kova::test {

// A notification area that is there (or not) as the test says, and counts
// what the tray owner does with it.
class FakeTray : public tray::TrayHost {
public:
    bool isAvailable = true;
    int places = 0, removals = 0;
    QString tip;
    bool isPlaced = false;

    bool available() const override { return isAvailable; }
    void place(const QIcon&, const QString& t) override {
        ++places;
        tip = t;
        isPlaced = isAvailable;
    }
    void remove() override {
        ++removals;
        isPlaced = false;
    }
    bool placed() const override { return isPlaced; }
    // The tray comes or goes.
    void setAvailable(bool on) {
        isAvailable = on;
        if (!on) isPlaced = false;
        emit availabilityChanged(on);
    }
};

struct Asked {
    QMessageBox::Icon icon;
    QString title, text;
};

class TrayTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // The send-to folder is made in the test's folder, never the user's.
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        tools::setAskHandler(
            [this](QMessageBox::Icon icon, const QString& title, const QString& text, QMessageBox::StandardButtons) {
                asked.push_back({icon, title, text});
                if (answers.empty()) return QMessageBox::Ok;
                const QMessageBox::StandardButton a = answers.front();
                answers.pop_front();
                return a;
            });
    }
    void TearDown() override {
        tools::setAskHandler({});
        PanelTest::TearDown();
    }
    // Starts the program with a stand-in tray (there or not).
    app::Program& startWithTray(const QStringList& args = {}, bool trayThere = true) {
        program.reset();
        program = std::make_unique<app::Program>();
        auto host = std::make_unique<FakeTray>();
        host->isAvailable = trayThere;
        tray = host.get();
        program->taskJ.setHost(std::move(host));
        program->quitApplication = [this] { ++quits; };
        program->showMessage = [this](QMessageBox::Icon, const QString&, const QString& text) { messages << text; };
        EXPECT_TRUE(program->startUp(args, dir.path()));
        return *program;
    }
    QAction* item(const char* name) {
        QAction* a = program->taskJ.item(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    QStringList askedTexts() const {
        QStringList t;
        for (const Asked& a : asked) t << a.text;
        return t;
    }
    void closeMenus() {
        for (QMenu* m : {program->taskJ.mnuPopup, program->taskJ.PopUpPgm, program->taskJ.PopUpConv,
                         program->taskJ.PgmDel, program->taskJ.FileList})
            m->hide();
    }

    FakeTray* tray = nullptr;
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<Asked> asked;
};

}  // namespace kova::test
