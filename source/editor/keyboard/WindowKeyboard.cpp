/*
 * Lays out and paints the strip, and routes mouse and computer-key notes into one MPE instrument
 * whose listener, the sender, queues their MIDI. Computer keys take a member channel from
 * freeMemberChannel and are remembered in heldKeys until keyStateChanged finds them released. A
 * change of MPE settings releases every note and rebuilds the keyboard on the new layout.
 */
#include "editor/keyboard/WindowKeyboard.h"
#include "core/WindowNoteQueue.h"
#include "style/TavikColours.h"

namespace
{
constexpr int margin = 10;
constexpr int infoWidth = 64;
} // namespace

void WindowKeyboard::StrikeKeyboard::mouseDown (const juce::MouseEvent& e)
{
    // The strike comes from how far down the key the press lands, with the whole component's
    // height as the key's length.
    const auto strike = strikeAt (e.position.y, (float) getHeight());
    setVelocity (strike);
    setPressure (strike);   // pressure stands in for the strike as a note's level: it starts at the strike
    // Velocity and pressure are set before JUCE's own handler runs, so the note it starts takes
    // them.
    juce::MPEKeyboardComponent::mouseDown (e);
}

float WindowKeyboard::StrikeKeyboard::strikeAt (float y, float keyLength) noexcept
{
    // A strip with no height yet has no position to measure, so a fixed strike is used.
    if (keyLength <= 0.0f)
        return 0.8f;

    // A linear rise from 0.1 at the top to 1.0 at the front edge; halfway down gives 0.1 + 0.9 ×
    // 0.5 = 0.55.
    return juce::jlimit (0.1f, 1.0f, 0.1f + 0.9f * y / keyLength);
}

WindowKeyboard::WindowKeyboard (WindowNoteQueue& queue) : sender (queue)
{
    setOpaque (true);   // its paint covers it
    // The instrument gets the synthesiser's zones before the sender starts listening, and before
    // the keyboard is built on it.
    instrument.setZoneLayout (settings.toLayout());
    instrument.addListener (&sender);
    makeKeyboard();
}

WindowKeyboard::~WindowKeyboard()
{
    // Notes are released while the sender still listens, so their note-offs reach the queue. The
    // keyboard then goes while the instrument it plays still exists.
    releaseAllNotes();
    keyboard.reset();
    instrument.removeListener (&sender);
}

void WindowKeyboard::makeKeyboard()
{
    keyboard = std::make_unique<StrikeKeyboard> (instrument);
    keyboard->setComponentID ("keyboardKeys");
    keyboard->setAvailableRange (lowestNote, highestNote);
    keyboard->setScrollButtonsVisible (false);
    keyboard->setWantsKeyboardFocus (false);   // keys reach the window, which hands them here
    keyboard->setOctaveForMiddleC (4);   // the info beside the keys names middle C "C4" too
    keyboard->setColour (juce::MPEKeyboardComponent::whiteNoteColourId, TavikColours::alabaster);
    keyboard->setColour (juce::MPEKeyboardComponent::blackNoteColourId, TavikColours::darkLiver);
    keyboard->setColour (juce::MPEKeyboardComponent::textLabelColourId, TavikColours::darkLiver);
    keyboard->setColour (juce::MPEKeyboardComponent::noteCircleFillColourId, TavikColours::flame);
    keyboard->setColour (juce::MPEKeyboardComponent::noteCircleOutlineColourId, TavikColours::darkLiver);
    addAndMakeVisible (*keyboard);
    // The new keyboard gets its bounds and key width at once, not only at the next layout.
    resized();
}

void WindowKeyboard::setMpeSettings (const MpeSettings& newSettings)
{
    // Equal settings return early, so notes that are playing are not cut off for nothing.
    if (newSettings == settings)
        return;

    settings = newSettings;
    // Everything is released under the old layout, so each note-off goes out on the channel its
    // note started on.
    releaseAllNotes();

    // JUCE's keyboard answers a new layout asynchronously, with a raw pointer to itself; so it is
    // replaced rather than told, and no answer can reach one that is gone.
    keyboard.reset();
    instrument.setZoneLayout (settings.toLayout());
    makeKeyboard();
}

void WindowKeyboard::paint (juce::Graphics& g)
{
    g.fillAll (TavikColours::amazon);
    g.setColour (TavikColours::ivory);
    g.setFont (11.0f);

    auto area = infoArea;
    // Four text lines, each a quarter of the info area's height; the velocity line takes whatever
    // height is left.
    const auto line = area.getHeight() / 4;
    g.drawText ("Octave", area.removeFromTop (line), juce::Justification::centredLeft);
    // The base note's name, with middle C written as octave 4; the default 60 reads "C4".
    g.drawText (juce::MidiMessage::getMidiNoteName (keyMap.getBaseNote(), true, true, 4), area.removeFromTop (line),
                juce::Justification::centredLeft);
    g.drawText ("Velocity", area.removeFromTop (line), juce::Justification::centredLeft);
    g.drawText (juce::String (keyMap.getVelocity()), area, juce::Justification::centredLeft);
}

void WindowKeyboard::resized()
{
    // The side margins apply left and right, the bottom margin below only.
    auto area = getLocalBounds().reduced (margin, 0).withTrimmedBottom (margin);
    infoArea = area.removeFromLeft (infoWidth);

    if (keyboard != nullptr)
    {
        keyboard->setBounds (area);
        // Seven octaves of seven white keys, plus the top C8, make 50.
        constexpr int whiteKeys = 50;   // C1 to C8
        keyboard->setKeyWidth ((float) area.getWidth() / (float) whiteKeys);
        keyboard->setLowestVisibleKey (lowestNote);
    }
}

int WindowKeyboard::freeMemberChannel()
{
    const auto layout = instrument.getZoneLayout();
    // The lower zone is used if it is active, otherwise the upper one.
    const auto zone = layout.getLowerZone().isActive() ? layout.getLowerZone() : layout.getUpperZone();
    // The ranges are end-exclusive. A lower zone's members run from 2 up to its last member
    // channel, so a last member of 16 gives [2, 17) with 15 channels. An upper zone's run from its
    // last member channel up to 15.
    const auto range = zone.isLowerZone() ? juce::Range<int> (2, zone.getLastMemberChannel() + 1)
                                          : juce::Range<int> (zone.getLastMemberChannel(), 16);

    // With no member channels, notes go on channel 1.
    if (range.isEmpty())
        return 1;

    auto busy = [this] (int channel)
    {
        for (int i = 0; i < instrument.getNumPlayingNotes(); ++i)
            if (instrument.getNote (i).midiChannel == channel)
                return true;
        return false;
    };

    // Round the member channels from the one after the last used, as a controller does; a channel
    // already sounding is taken only when every one is.
    for (int step = 1; step <= range.getLength(); ++step)
    {
        // Adding the length keeps the sum non-negative. With members [2, 17) and lastChannel 16,
        // step 1 gives 2 + (14 + 1 + 15) % 15 = 2, wrapping round. From the initial 0 it gives 2 +
        // 14 = 16.
        const auto channel = range.getStart() + (lastChannel - range.getStart() + step + range.getLength()) % range.getLength();

        if (! busy (channel))
            return lastChannel = channel;
    }

    // When every member channel is sounding, the one after the last used is taken anyway.
    return lastChannel = range.clipValue (lastChannel + 1);
}

void WindowKeyboard::computerNoteOn (int keyCode, int note)
{
    const auto channel = freeMemberChannel();
    // The channel and note are kept per key, so the note-off matches the note-on even if the
    // octave changes while the key is held.
    heldKeys[keyCode] = { channel, note };
    instrument.noteOn (channel, note, juce::MPEValue::from7BitInt (keyMap.getVelocity()));
}

bool WindowKeyboard::keyPressed (const juce::KeyPress& key)
{
    // Shift is allowed through, so shifted and capital characters still play. Any other modifier
    // leaves the key to shortcuts.
    if (key.getModifiers().isAnyModifierKeyDown() && ! key.getModifiers().isShiftDown())
        return false;

    // Keys that produce no text character are matched by their key code instead.
    const auto character = key.getTextCharacter() != 0 ? key.getTextCharacter() : (juce::juce_wchar) key.getKeyCode();

    if (keyMap.applyCommand (character))
    {
        // Only the octave and velocity text changes, so only that area is repainted.
        repaint (infoArea);
        return true;
    }

    const auto note = keyMap.noteFor (character);

    // Unmapped keys return false, so they go on to other components.
    if (note < 0)
        return false;

    // A held key repeats: the note it started goes on.
    if (heldKeys.find (key.getKeyCode()) == heldKeys.end())
        computerNoteOn (key.getKeyCode(), note);

    // Repeats are consumed too, so they reach nobody else.
    return true;
}

bool WindowKeyboard::keyStateChanged (bool)
{
    bool released = false;

    for (auto it = heldKeys.begin(); it != heldKeys.end();)
    {
        // Held keys are polled by key code, the same code stored when the note started.
        if (juce::KeyPress::isKeyCurrentlyDown (it->first))
        {
            ++it;
            continue;
        }

        // Released with the middle 7-bit velocity, 64.
        instrument.noteOff (it->second.first, it->second.second, juce::MPEValue::from7BitInt (64));
        it = heldKeys.erase (it);
        released = true;
    }

    // True only when some note was released.
    return released;
}

void WindowKeyboard::releaseAllNotes()
{
    // Held keys are forgotten first, so a later keyStateChanged sends no second note-off for notes
    // the instrument has already released.
    heldKeys.clear();
    instrument.releaseAllNotes();
}

void WindowKeyboard::releaseComputerKeys()
{
    // Mouse notes are left sounding; only notes started by computer keys are released.
    for (const auto& [keyCode, held] : heldKeys)
        instrument.noteOff (held.first, held.second, juce::MPEValue::from7BitInt (64));

    heldKeys.clear();
}
