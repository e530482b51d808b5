/*
 * Paints a component into an off-screen software image and saves it as a PNG, optionally with the
 * component tree as JSON. write checks both target folders, paints, writes each file to a
 * temporary beside its target, and then moves them into place with the PNG first.
 */
#include "SnapshotWriter.h"

#include "ComponentTree.h"

namespace SnapshotWriter
{
juce::Image paint (juce::Component& root)
{
    // jmax keeps each side at least one pixel, so a 0×0 component still yields a cleared 1×1 image
    // instead of an empty one.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, root.getWidth()), juce::jmax (1, root.getHeight()),
                       true, juce::SoftwareImageType());
    juce::Graphics g (image);
    root.paintEntireComponent (g, true);
    return image;
}

juce::Result write (juce::Component& root, const juce::File& png, const std::optional<juce::File>& tree)
{
    auto fail = [] (const juce::String& m) { return juce::Result::fail (m); };

    // Both folders are checked before painting, so a bad path fails before anything is written.
    if (! png.getParentDirectory().isDirectory())
        return fail ("cannot write " + png.getFullPathName() + ": no such folder");

    if (tree.has_value() && ! tree->getParentDirectory().isDirectory())
        return fail ("cannot write " + tree->getFullPathName() + ": no such folder");

    const auto image = paint (root);

    // Written beside their targets and moved into place only when both are complete.
    juce::TemporaryFile pngTemp (png);
    {
        juce::FileOutputStream out (pngTemp.getFile());
        juce::PNGImageFormat format;

        if (! out.openedOk() || ! format.writeImageToStream (image, out))
            return fail ("cannot write " + png.getFullPathName());

        out.flush();

        if (out.getStatus().failed())
            return fail ("cannot write " + png.getFullPathName());
    }

    std::optional<juce::TemporaryFile> treeTemp;

    if (tree.has_value())
    {
        treeTemp.emplace (*tree);

        if (! treeTemp->getFile().replaceWithText (ComponentTree::toJson (root)))
            return fail ("cannot write " + tree->getFullPathName());
    }

    if (! pngTemp.overwriteTargetFileWithTemporary())
        return fail ("cannot write " + png.getFullPathName());

    if (treeTemp.has_value() && ! treeTemp->overwriteTargetFileWithTemporary())
    {
        // The PNG has already replaced its target, so it is deleted rather than left behind
        // without its tree.
        png.deleteFile();
        return fail ("cannot write " + tree->getFullPathName());
    }

    return juce::Result::ok();
}
}
