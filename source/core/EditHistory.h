#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/PluginProcessor.h"
#include "core/StateExtras.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

/** The sound's undo and redo history: one step per edit the window makes. The processor owns it,
    so it outlives the window and there is one per plug-in instance.

    What is recorded, and how:
    - a parameter gesture (a knob dragged from press to release, a typed value, a switch, a wave
      chosen, a tab's on/off) is heard through the parameters' gesture callbacks, which only this
      product's own controls make: a host automating a parameter sets its value without a gesture,
      so automation is never recorded. Of a gesture only the parameters it touched are kept, so an
      automated parameter that moved meanwhile is not turned back by an undo. Quick gestures on one
      continuous parameter within mergeMilliseconds of each other (a burst of mouse-wheel moves) are
      one step;
    - an edit of the routes or the drawing (beginEdit with EditKind::extras) keeps the routes, the
      drawn cycle and the drawing before and after;
    - an edit of the whole sound (EditKind::sound: Randomize, a preset loaded, Init) keeps the whole
      sound before and after, as the processor's sound XML, and which preset it came from.
    MIDI, a host's program change and a restored state are never recorded; a restore clears it.

    Undo and redo set the parameters inside begin/end gestures, so that hosts record them as edits;
    the gestures this makes are not recorded again. A new step clears the redo steps. At most
    maxSteps steps and maxBytes bytes of snapshots are kept: the oldest go first.

    Message thread only (gestures made on another thread are ignored). */
class EditHistory : private juce::AudioProcessorParameter::Listener
{
public:
    static constexpr int maxSteps = 200;
    static constexpr size_t maxBytes = (size_t) 16 * 1024 * 1024;
    static constexpr double mergeMilliseconds = 600.0;

    enum class EditKind
    {
        extras,   // the routes, the drawn cycle and the drawing
        sound     // everything: parameters, extras and the preset the sound came from
    };

    explicit EditHistory (OstrelSynthAudioProcessor&);
    ~EditHistory() override;

    /** Starts an edit the window makes; the step is recorded by the matching endEdit, when the
        edit changed anything. Edits nest: only the outermost one records, with its own name and
        kind, and parameter gestures inside it are part of it. */
    void beginEdit (const juce::String& name, EditKind);
    void endEdit();

    /** beginEdit for the life of this object. */
    class ScopedEdit
    {
    public:
        ScopedEdit (EditHistory& h, const juce::String& name, EditKind kind) : history (h)  { history.beginEdit (name, kind); }
        ~ScopedEdit()  { history.endEdit(); }

    private:
        EditHistory& history;
        JUCE_DECLARE_NON_COPYABLE (ScopedEdit)
    };

    bool canUndo() const noexcept  { return ! undoSteps.empty(); }
    bool canRedo() const noexcept  { return ! redoSteps.empty(); }

    /** What the next undo or redo would change, "Filter 1 Cutoff change" or "Randomize"; empty
        when there is none. */
    juce::String getUndoName() const;
    juce::String getRedoName() const;

    bool undo();
    bool redo();

    /** Forgets every step (a restored state does this). */
    void clear();

    int getNumUndoSteps() const noexcept  { return (int) undoSteps.size(); }
    int getNumRedoSteps() const noexcept  { return (int) redoSteps.size(); }

    /** The bytes the kept steps' snapshots take, as counted against the memory limit. */
    size_t getBytesUsed() const noexcept  { return bytesUsed; }

    /** The memory limit: maxBytes unless a test sets a smaller one. */
    void setMemoryLimit (size_t bytes)  { memoryLimit = bytes; }

    /** Milliseconds, for telling gestures apart in time; tests replace it. */
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };

    /** Told, asynchronously, whenever the steps change. */
    juce::ChangeBroadcaster changed;

private:
    struct ParameterChange
    {
        int index = 0;
        float before = 0.0f, after = 0.0f;
    };

    enum class StepKind { parameters, extras, sound };

    struct Step
    {
        juce::String name;
        StepKind kind = StepKind::parameters;
        std::vector<ParameterChange> parameters;
        StateExtras extrasBefore, extrasAfter;
        juce::String soundBefore, soundAfter;       // the sound's XML
        std::vector<float> valuesBefore, valuesAfter;   // and its parameters exactly, normalised
        OstrelSynthAudioProcessor::PresetMark markBefore, markAfter;
        size_t bytes = 0;
        bool quick = false;     // a gesture that began and ended at once (a wheel move, a typed value)
        double endTime = 0.0;
    };

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int index, bool starting) override;

    void finishGesture();
    void push (Step&&);
    void apply (const Step&, bool forwards);
    static size_t sizeOf (const StateExtras&);
    juce::String parameterStepName (const std::vector<ParameterChange>&) const;
    void changedNow();

    OstrelSynthAudioProcessor& processor;
    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::deque<Step> undoSteps;
    std::vector<Step> redoSteps;
    size_t bytesUsed = 0;
    size_t memoryLimit = maxBytes;

    // The gesture being made: each parameter's value when its gesture began, and how many of its
    // gestures are still open.
    std::map<int, float> gestureBefore;
    std::map<int, int> gesturesOpen;
    double gestureStart = 0.0;
    bool mayMergeWithLast = false;

    // The outermost edit being made.
    int editDepth = 0;
    Step openEdit;

    bool applying = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditHistory)
};
