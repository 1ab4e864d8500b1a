#pragma once

class QWidget;

namespace kovra {

// The parts of the three windows a skin colours, by what they are. Each
// window answers for its own parts and gives nothing for the others'.
enum class SkinPart {
    // The player window.
    OpenLabel,
    PauseLabel,
    ResumeLabel,
    PlayLabel,
    StopLabel,
    VersionLabel,
    CounterBuffer, // hidden
    LoopLabel,
    StatusLabel,
    PlayTimeCaption,
    ExitLabel,
    VolumeCaption,
    FileSizeLabel, // hidden
    TagsLabel,
    TitleLabel,
    CounterLabel,
    PlaylistLabel,
    SkinLabel,
    AboutLabel,
    PositionKnob,
    KnobTrack,
    KnobTrackShadow,
    DisplayFrame, // not coloured by a skin
    // The tag window.
    HeadingLabel,
    TitleCaption,
    ArtistCaption,
    AlbumCaption,
    YearCaption,
    CommentCaption,
    // The playlist editor.
    NewLabel,
    AddSongLabel,
    RemoveSongLabel,
    SongList,
    // On more than one window.
    MinimiseLabel,
    DragLabel,
    LoadLabel,
    SaveLabel,
    CloseLabel,
    Frame,
};

// A window a skin restyles.
class SkinnedWindow {
public:
    virtual QWidget *skinPart(SkinPart part) const = 0;

protected:
    ~SkinnedWindow() = default;
};

} // namespace kovra
