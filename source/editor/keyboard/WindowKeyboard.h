#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include "core/MpeSettings.h"
#include "editor/keyboard/ComputerKeyMap.h"
#include "editor/keyboard/WindowNoteSender.h"

#include <map>
#include <memory>

class WindowNoteQueue;

/** The strip of the on-screen MPE keyboard, and the computer's keys that play it.

    The window keeps its own MPE instrument, set to the zones and bend ranges the synthesiser uses:
    JUCE's MPE keyboard plays it with the mouse (the strike from where the key is pressed, bend and
    slide from dragging), the computer's keys play it too, and every note it makes reaches the
    synthesiser as a controller's MIDI on the note's own member channel, through the processor's
    lock-free queue. Notes never hang: the strip releases them when told (focus lost, hidden) and
    when it is destroyed. Message thread. */
class WindowKeyboard : public juce::Component
{
public:
    explicit WindowKeyboard (WindowNoteQueue&);
    ~WindowKeyboard() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Plays, moves the octave or the velocity for a computer key; false when the key is not one
        of those (it then goes on to whoever else wants it). */
    bool keyPressed (const juce::KeyPress&) override;

    /** Releases the notes of computer keys no longer held down. */
    bool keyStateChanged (bool isKeyDown) override;

    /** Releases every note the window plays (mouse and computer keys). */
    void releaseAllNotes();

    /** Releases the notes of the computer's keys only. */
    void releaseComputerKeys();

    /** Follows the synthesiser's zones and bend ranges (releasing what plays when they change). */
    void setMpeSettings (const MpeSettings&);
    const MpeSettings& getMpeSettings() const noexcept  { return settings; }

    const juce::MPEInstrument& getInstrument() const noexcept  { return instrument; }
    const ComputerKeyMap& getKeyMap() const noexcept           { return keyMap; }

    /** The keyboard itself, JUCE's MPE keyboard with the strike taken from the vertical position. */
    class StrikeKeyboard : public juce::MPEKeyboardComponent
    {
    public:
        explicit StrikeKeyboard (juce::MPEInstrument& i) : juce::MPEKeyboardComponent (i, horizontalKeyboard) {}

        /** The strike (and the pressure the note starts with) grows from the top of a key to its
            front edge, as on a piano's key. */
        void mouseDown (const juce::MouseEvent&) override;

        static float strikeAt (float y, float keyLength) noexcept;
    };

    StrikeKeyboard* getKeyboard() noexcept  { return keyboard.get(); }

    /** Lowest and highest note on the keys: C1 to C8. */
    static constexpr int lowestNote = 24, highestNote = 108;

private:
    void makeKeyboard();
    int freeMemberChannel();
    void computerNoteOn (int keyCode, int note);

    MpeSettings settings;
    juce::MPEInstrument instrument;
    WindowNoteSender sender;
    std::unique_ptr<StrikeKeyboard> keyboard;
    ComputerKeyMap keyMap;
    std::map<int, std::pair<int, int>> heldKeys;   // key code -> (channel, note)
    int lastChannel = 0;
    juce::Rectangle<int> infoArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowKeyboard)
};
