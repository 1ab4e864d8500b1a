/*
 * Gives each test a new editor, fakes for its dialogs, message box and player, and a temporary
 * folder. The helpers act as a user would: they find controls by accessible name and click or
 * select, while the fakes supply answers and record what was shown. form is a QPointer because
 * closing the window deletes it.
 */
#pragma once

// A playlist editor on the fake bindings, with a private folder for files.

#include "clicklabel.h"
#include "fakebindings.h"
#include "findcontrol.h"
#include "playlisteditor.h"
#include "playlistfiles.h"
#include "qtprint.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class PlaylistEditorFixture : public ::testing::Test {
protected:
    using ClickLabel = kovra::ClickLabel;
    using PlaylistEditor = kovra::PlaylistEditor;

    // Runs before the members go, so the editor never outlives the bindings. After a close the
    // pointer is null and nothing is deleted.
    void TearDown() override { delete form.data(); }

    QListWidget *list() const {
        return findByAccessibleName<QListWidget>(form.data(), QAccessible::List, "Playlist");
    }
    void click(const char *label) {
        ClickLabel *l = findByAccessibleName<ClickLabel>(form.data(), QAccessible::Button,
                                                         QString::fromUtf8(label));
        // A failed assertion leaves only this helper; the test itself runs on.
        ASSERT_NE(l, nullptr) << label;
        l->click();
    }
    void setLines(const QStringList &lines) {
        list()->clear();
        list()->addItems(lines);
    }
    void select(int row) { list()->setCurrentRow(row); }
    QStringList prompts() {
        QStringList out;
        for (const FakeMessageBox::Message &m : fake.messages().messages())
            out << m.prompt;
        return out;
    }
    FakeCommonDialog::State &song() { return fake.dialog("songDialog"); }
    FakeCommonDialog::State &common1() { return fake.dialog("playlistDialog"); }
    FakeMediaPlayer::State &addsong() { return fake.player("songMeter"); }
    QString path(const QString &name) const { return dir.filePath(name); }

    // Has to stay above form, which is built with it.
    FakeBindings fake;
    QTemporaryDir dir;
    QPointer<PlaylistEditor> form = new PlaylistEditor(fake);
};
