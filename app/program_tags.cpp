// The program's side of tags and file information: the viewer (btinfo, I),
// the MPEG information window (mnProp, btMpeg), the editor, the preview that
// follows the pickers, the panel labels from the tag and the automatic steps
// on the wall clock.
#include <QScreen>

#include "app/program.h"
#include "panels/form1.h"
#include "panels/form8.h"
#include "player/form3.h"
#include "tags/form4.h"
#include "tags/form5.h"
#include "tags/frm_file_tag.h"
#include "tags/frm_tag_input.h"

namespace kova::app {

using panels::ActionId;

void Program::bindTagActions() {
    actions.bind(ActionId::FileInformation, [this] { btinfo_Click(); });
    actions.bind(ActionId::MpegInformation, [this] { mnProp_Click(); });
    connect(&tags, &tags::TagService::infoChanged, this, [this] {
        const tags::InfoView& v = tags.info();
        form1.showTrackNames(v.artistLabel, v.trackLabel);
        form8.Sdiswin->setText(v.trackLabel);
        if (m_form4) m_form4->showInfo(v);
        if (m_form5) m_form5->MpegShow(tags.mpegText());
    });
    // Its own slot on the wall clock: a failing step never stops the
    // power-off check of the same tick.
    connect(&form1.TimeNow, &QTimer::timeout, &tags, &tags::TagService::autoSteps);
    list.tagEditorShown = [this] { return m_frmTagInput && m_frmTagInput->isVisible(); };
}

tags::Form4* Program::form4Loaded() const {
    return m_form4;
}
tags::Form5* Program::form5Loaded() const {
    return m_form5;
}
tags::frmTagInput* Program::tagEditorLoaded() const {
    return m_frmTagInput;
}

void Program::btinfo_Click() {
    if (m_form4 && m_form4->isVisible()) {
        m_form4->hide();
        return;
    }
    if (!m_form4) {
        m_form4 = new tags::Form4(settings, &form1);
        m_form4->mpegClicked = [this] { mnProp_Click(); };
        m_form4->editClicked = [this] { showTagEditor(); };
    }
    tags.refresh();
    m_form4->showInfo(tags.info());
    m_form4->show();
}

void Program::mnProp_Click() {
    if (m_form5 && m_form5->isVisible()) {
        m_form5->close();
        return;
    }
    if (!m_form5) {
        m_form5 = new tags::Form5(settings, &form1);
        m_form5->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_form5->MpegShow(tags.mpegText());
    if (m_form4 && m_form4->isVisible()) {
        m_form5->move(m_form4->frameGeometry().right() + 1, m_form4->frameGeometry().top());
    } else if (const QScreen* s = form1.screen()) {
        m_form5->move(s->availableGeometry().center() - m_form5->rect().center());
    }
    m_form5->show();
}

tags::frmTagInput* Program::showTagEditor() {
    // Fresh each time: the ID3 caption and empty boxes until it loads.
    delete m_frmTagInput;
    m_frmTagInput =
        new tags::frmTagInput(tags, player.currentFile(), m_form4 ? static_cast<QWidget*>(m_form4) : &form1);
    m_frmTagInput->setAttribute(Qt::WA_DeleteOnClose);
    m_frmTagInput->Tagload();
    m_frmTagInput->setWindowModality(Qt::ApplicationModal);
    m_frmTagInput->show();
    return m_frmTagInput;
}

tags::frmFileTag& Program::frmFileTagWindow() {
    if (!m_frmFileTag) {
        m_frmFileTag = new tags::frmFileTag(&form1);
        m_frmFileTag->anchor = [this]() -> QWidget* {
            if (m_form3 && m_form3->isVisible()) return m_form3;
            return nullptr;
        };
        // Closing the preview turns it off for the next pickers.
        connect(m_frmFileTag, &tags::frmFileTag::closedByUser, this,
                [this] { settings.st.TxtFileTAG = QStringLiteral("0"); });
    }
    return *m_frmFileTag;
}

void Program::hookTagPreview(player::Form3& picker) {
    picker.tagPreviewOpen = [this] {
        tags::frmFileTag& p = frmFileTagWindow();
        p.show();
    };
    picker.tagPreviewShowFile = [this](const QString& path) { frmFileTagWindow().setFileName(path); };
    picker.tagPreviewHide = [this] {
        if (m_frmFileTag) m_frmFileTag->hideForPicker();
    };
}

}  // namespace kova::app
