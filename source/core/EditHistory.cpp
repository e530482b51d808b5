/*
 * Records undo steps and replays them. Parameter gestures heard through the listener become
 * per-parameter before and after values. beginEdit and endEdit pairs snapshot either the
 * processor's extras or its whole sound, as XML plus exact values and the preset mark. push stores
 * each step and trims the oldest by count and by bytes. undo and redo move steps between the deque
 * and the redo list and call apply, which sets applying so the changes it causes are not recorded
 * again.
 */
#include "core/EditHistory.h"

// Listens to every parameter the processor has; the destructor removes the same listeners, so it
// must run before those parameters are destroyed.
EditHistory::EditHistory (OstrelSynthAudioProcessor& p) : processor (p), parameters (p.getParameters())
{
    for (auto* parameter : parameters)
        parameter->addListener (this);
}

EditHistory::~EditHistory()
{
    for (auto* parameter : parameters)
        parameter->removeListener (this);
}

//==============================================================================
void EditHistory::parameterGestureChanged (int index, bool starting)
{
    // Gestures come from this product's controls on the message thread; undo and redo make their
    // own, and an edit of the whole sound takes its parameters' gestures in.
    if (applying || editDepth > 0 || ! juce::MessageManager::existsAndIsCurrentThread()
        || ! juce::isPositiveAndBelow (index, parameters.size()))
        return;

    if (starting)
    {
        // The start time is taken only when no gesture is open or pending, so overlapping gestures
        // on several parameters are timed from the first press.
        if (gesturesOpen.empty() && gestureBefore.empty())
            gestureStart = clock();

        // Counts nested starts per parameter; try_emplace keeps the earliest value, so a parameter
        // grabbed again while another is still held keeps its first before-value.
        if (gesturesOpen[index]++ == 0)
            gestureBefore.try_emplace (index, parameters[index]->getValue());

        return;
    }

    const auto open = gesturesOpen.find (index);

    if (open == gesturesOpen.end())
        return;   // an end without a beginning

    if (--open->second == 0)
        gesturesOpen.erase (open);

    // A step is made only once every parameter's gestures have closed: a knob released while
    // another is still held waits for that one.
    if (gesturesOpen.empty())
        finishGesture();
}

void EditHistory::finishGesture()
{
    Step step;
    step.kind = StepKind::parameters;

    // A parameter whose value ended where it began drops out: dragging from 0.3 to 0.7 and back to
    // 0.3 records nothing.
    for (const auto& [index, before] : gestureBefore)
        if (const auto after = parameters[index]->getValue(); after != before)
            step.parameters.push_back ({ index, before, after });

    gestureBefore.clear();

    if (step.parameters.empty())
        return;

    step.endTime = clock();
    step.quick = step.endTime - gestureStart < 50.0;
    step.name = parameterStepName (step.parameters);
    step.bytes = sizeof (Step) + step.parameters.size() * sizeof (ParameterChange);

    // A burst of quick moves of one continuous parameter (the mouse wheel) is one step: the first
    // move's value before, the last one's after.
    if (step.quick && mayMergeWithLast && ! undoSteps.empty() && step.parameters.size() == 1)
    {
        auto& last = undoSteps.back();
        auto* parameter = parameters[step.parameters.front().index];

        // Merging needs the last step to be a quick single change of the same continuous parameter
        // that ended at most mergeMilliseconds earlier. Because endTime moves forward on each
        // merge, wheel ticks ending at 0, 400 and 900 ms make one step.
        if (last.kind == StepKind::parameters && last.quick && last.parameters.size() == 1
            && last.parameters.front().index == step.parameters.front().index
            && ! parameter->isDiscrete() && ! parameter->isBoolean()
            && step.endTime - last.endTime <= mergeMilliseconds)
        {
            last.parameters.front().after = step.parameters.front().after;
            last.endTime = step.endTime;
            // A merged step is still a new edit, so redo steps are dropped just as push would drop
            // them.
            redoSteps.clear();
            changedNow();
            return;
        }
    }

    push (std::move (step));
}

juce::String EditHistory::parameterStepName (const std::vector<ParameterChange>& changes) const
{
    if (changes.size() == 1)
        return parameters[changes.front().index]->getName (64) + " change";

    if (changes.size() == 2)
        return parameters[changes[0].index]->getName (64) + " and " + parameters[changes[1].index]->getName (64) + " change";

    return juce::String ((int) changes.size()) + " parameters change";
}

//==============================================================================
void EditHistory::beginEdit (const juce::String& name, EditKind kind)
{
    // Only the outermost begin (depth 0 to 1) takes snapshots. While applying, the depth is left
    // alone, so the matching endEdit, which is also ignored then, stays balanced.
    if (applying || editDepth++ > 0)
        return;

    // A parameter gesture still open (a knob held while a preset loads) ends as part of this edit.
    gesturesOpen.clear();
    gestureBefore.clear();

    openEdit = Step {};
    openEdit.name = name;

    if (kind == EditKind::extras)
    {
        openEdit.kind = StepKind::extras;
        openEdit.extrasBefore = processor.currentExtras();
    }
    else
    {
        openEdit.kind = StepKind::sound;
        openEdit.markBefore = processor.getPresetMark();
        openEdit.valuesBefore = processor.getParameterValues();

        if (auto xml = processor.createSoundXml())
            openEdit.soundBefore = xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }
}

void EditHistory::endEdit()
{
    // An end with no open edit does nothing; only the end that brings the depth back to 0 records
    // a step.
    if (applying || editDepth == 0 || --editDepth > 0)
        return;

    auto step = std::move (openEdit);
    openEdit = Step {};

    if (step.kind == StepKind::extras)
    {
        step.extrasAfter = processor.currentExtras();

        // Routes are compared in order, by route and by amount, along with the cycle and the
        // drawing; an edit that left all of them equal records no step.
        if (step.extrasAfter.routes.size() == step.extrasBefore.routes.size()
            && std::equal (step.extrasAfter.routes.begin(), step.extrasAfter.routes.end(), step.extrasBefore.routes.begin(),
                           [] (const auto& a, const auto& b) { return a.route == b.route && a.amount == b.amount; })
            && step.extrasAfter.cycle == step.extrasBefore.cycle && step.extrasAfter.drawing == step.extrasBefore.drawing)
            return;

        step.bytes = sizeof (Step) + sizeOf (step.extrasBefore) + sizeOf (step.extrasAfter);
    }
    else
    {
        step.markAfter = processor.getPresetMark();
        step.valuesAfter = processor.getParameterValues();

        if (auto xml = processor.createSoundXml())
            step.soundAfter = xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

        // Without both XML snapshots the step could not be replayed, so none is kept.
        if (step.soundAfter.isEmpty() || step.soundBefore.isEmpty())
            return;

        const auto sameOrigin = step.markAfter.origin.name == step.markBefore.origin.name
                                && step.markAfter.origin.identity == step.markBefore.origin.identity
                                && step.markAfter.origin.factory == step.markBefore.origin.factory;

        // Equal XML, equal exact values and the same preset origin mean nothing changed. If any
        // one differs, for example the same sound loaded from another preset, a step is recorded.
        if (step.soundAfter == step.soundBefore && step.valuesAfter == step.valuesBefore && sameOrigin)
            return;

        step.bytes = sizeof (Step) + step.soundBefore.getNumBytesAsUTF8() + step.soundAfter.getNumBytesAsUTF8()
                     + 4 * sizeof (float) * step.valuesBefore.size();
    }

    step.endTime = clock();
    push (std::move (step));
}

size_t EditHistory::sizeOf (const StateExtras& extras)
{
    size_t bytes = extras.cycle.size() * sizeof (float)
                   + (extras.drawing.points.size() + extras.drawing.handleOffsets.size()) * sizeof (juce::Point<float>);

    for (const auto& route : extras.routes)
        bytes += sizeof (route) + route.route.targetID.getNumBytesAsUTF8();

    return bytes;
}

//==============================================================================
void EditHistory::push (Step&& step)
{
    redoSteps.clear();
    bytesUsed += step.bytes;
    undoSteps.push_back (std::move (step));

    // The oldest go first; the newest step is always kept, however large.
    while (undoSteps.size() > 1 && ((int) undoSteps.size() > maxSteps || bytesUsed > memoryLimit))
    {
        bytesUsed -= undoSteps.front().bytes;
        undoSteps.pop_front();
    }

    // Only a freshly pushed step may take merges; undo, redo and clear turn this off, so a wheel
    // move after an undo starts its own step.
    mayMergeWithLast = true;
    changedNow();
}

juce::String EditHistory::getUndoName() const
{
    return undoSteps.empty() ? juce::String() : undoSteps.back().name;
}

juce::String EditHistory::getRedoName() const
{
    return redoSteps.empty() ? juce::String() : redoSteps.back().name;
}

bool EditHistory::undo()
{
    if (undoSteps.empty() || editDepth > 0)
        return false;

    auto step = std::move (undoSteps.back());
    undoSteps.pop_back();
    // Redo steps are not counted in bytesUsed; redo adds the bytes back when it returns a step to
    // the undo list.
    bytesUsed -= step.bytes;
    apply (step, false);
    redoSteps.push_back (std::move (step));
    mayMergeWithLast = false;
    changedNow();
    return true;
}

bool EditHistory::redo()
{
    if (redoSteps.empty() || editDepth > 0)
        return false;

    auto step = std::move (redoSteps.back());
    redoSteps.pop_back();
    apply (step, true);
    bytesUsed += step.bytes;
    undoSteps.push_back (std::move (step));
    mayMergeWithLast = false;
    changedNow();
    return true;
}

void EditHistory::apply (const Step& step, bool forwards)
{
    // The applying flag, together with clearing any open gestures, stops the gesture callbacks
    // caused by the replay from starting a new step; the setter restores the flag on return.
    const juce::ScopedValueSetter<bool> guard (applying, true);
    gesturesOpen.clear();
    gestureBefore.clear();

    switch (step.kind)
    {
        case StepKind::parameters:
            for (const auto& change : step.parameters)
            {
                auto* parameter = parameters[change.index];
                parameter->beginChangeGesture();
                parameter->setValueNotifyingHost (forwards ? change.after : change.before);
                parameter->endChangeGesture();
            }
            break;

        case StepKind::extras:
            processor.applyExtras (forwards ? step.extrasAfter : step.extrasBefore);
            break;

        case StepKind::sound:
            // If the stored XML does not parse, the parameters stay as they are, but the preset
            // mark is still set.
            if (const auto xml = juce::parseXML (forwards ? step.soundAfter : step.soundBefore))
                processor.restoreSoundAsEdit (*xml, forwards ? step.valuesAfter : step.valuesBefore);

            processor.setPresetMark (forwards ? step.markAfter : step.markBefore);
            break;
    }
}

// An edit that is still open is left alone, so its endEdit still records a step.
void EditHistory::clear()
{
    undoSteps.clear();
    redoSteps.clear();
    bytesUsed = 0;
    gesturesOpen.clear();
    gestureBefore.clear();
    mayMergeWithLast = false;
    changedNow();
}

void EditHistory::changedNow()
{
    // JUCE posts change messages asynchronously and can coalesce several changes in a row into one
    // callback.
    changed.sendChangeMessage();
}
