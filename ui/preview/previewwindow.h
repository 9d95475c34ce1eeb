#pragma once

#include "lifeband.h"
#include "particleemitter.h"
#include "previewtype.h"
#include "texturecache.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace morvella {

class Dialogs;
class Document;
class LifePlot;
class PreviewCanvas;

// A window of its own beside the editor: one entry's particles live, made at
// one point at the game's pace and drawn as the game blends them, with the
// textures of the game's dictionary where there is one, the plots of a life,
// the same in words, and the assumptions the entry does not hold. It follows
// the document's edits and the entry chosen; hidden or paused, it does nothing.
class PreviewWindow : public QWidget
{
    Q_OBJECT

public:
    // `fields`, a child of `parent`, is what the window covers least where it
    // cannot stand beside its parent.
    PreviewWindow(const Document &document, Dialogs &dialogs, QWidget *parent, const QWidget *fields = nullptr);

    // The entry in `slot` from now on; 0: none.
    void showEntry(int slot);
    // Opens the window in front, the animation running as it was left.
    void open();

    bool playing() const { return m_playing; }
    // One frame on, as the timer does it.
    void step();
    const ParticleEmitter &emitter() const { return m_emitter; }
    PreviewCanvas *canvas() const { return m_canvas; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    // Beside the editor where the screen has room, else over the least of its fields.
    void placeBesideEditor();
    void setPlaying(bool playing);
    void restart();
    void newSeed();
    void startOrStopTimer();
    // Reads the entry, the assumptions and the textures anew into every view.
    void refresh();
    // The words below the picture: the entry's life and the findings about it.
    void describe();
    void findDictionary();
    void chooseDictionary();
    void showTextures();
    Assumptions assumptions() const;

    const Document &m_document;
    Dialogs &m_dialogs;
    int m_slot = 0;
    bool m_playing = true;
    // Something changed while the window was hidden: refresh() when it shows.
    bool m_stale = true;
    bool m_dictionaryChosen = false;
    bool m_placed = false;
    const QWidget *m_fields = nullptr;
    uint64_t m_seed = 1;
    PreviewType m_type;
    ParticleParams m_params;
    LifeBand m_band;
    ParticleEmitter m_emitter;
    TextureCache m_textures;
    QTimer m_timer;

    PreviewCanvas *m_canvas = nullptr;
    LifePlot *m_plot = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLabel *m_textureState = nullptr;
    QListWidget *m_textureList = nullptr;
    QPushButton *m_play = nullptr;
    QComboBox *m_rate = nullptr;
    QCheckBox *m_light = nullptr;
    QDoubleSpinBox *m_direction = nullptr;
    QDoubleSpinBox *m_speed = nullptr;
    QDoubleSpinBox *m_wind = nullptr;
};

} // namespace morvella
