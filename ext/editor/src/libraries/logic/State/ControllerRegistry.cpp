#include "State/Controller.h"

#include "Media/File.h"
#include "Serialize/ObjectStorage.h"
#include "State/ArchiveIO.h"
#include "Timeline/Clip.h"

#include <set>

namespace State {

void Controller::rememberClip(Timeline::Clip const* clip)
{
    // A second entry for one clip would leave the first one unreachable.
    if (!clip || clipInfoOf.contains(clip))
        return;
    long long const id = nextClipId++;
    ClipInfo& info = clipInfos[id];
    info.id = id;
    info.clip = clip;
    clipInfoOf.insert(clip, &info);
}

void Controller::rememberFile(Media::File const* file)
{
    if (!file || fileInfoOf.contains(file))
        return;
    long long const id = nextFileId++;
    FileInfo& info = fileInfos[id];
    info.id = id;
    info.file = file;
    fileInfoOf.insert(file, &info);
}

void Controller::slaughterClip(Timeline::Clip const* clip)
{
    auto const found = clipInfoOf.find(clip);
    if (found == clipInfoOf.end())
        return;
    ClipInfo* info = found.value();
    clipInfoOf.erase(found);
    info->clip = nullptr;
    info->data.clear();
    info->blobs.clear();

    Timeline::Clip copy(*clip);
    copy.timeline = nullptr;
    copy.file = nullptr;
    copy.range = nullptr;
    if (clip->file)
        info->fileId = fileIdOf(*this, clip->file);
    Details::writeRecord(&copy, info->data, info->blobs);
}

void Controller::slaughterFile(Media::File const* file)
{
    auto const found = fileInfoOf.find(file);
    if (found == fileInfoOf.end())
        return;
    FileInfo* info = found.value();
    fileInfoOf.erase(found);
    info->file = nullptr;
    info->data.clear();
    info->blobs.clear();
    Details::writeRecord(file, info->data, info->blobs);
}

void Controller::raiseClip(long long id, Timeline::Object const* timeline, Serialize::ObjectStorage& storage)
{
    auto const found = clipInfos.find(id);
    if (found == clipInfos.end() || found->clip)
        return;
    ClipInfo& info = *found;
    Timeline::Clip* clip = Details::readRecord<Timeline::Clip>(info.data, info.blobs, storage);
    if (!clip)
        return;
    clip->timeline = timeline;
    if (info.fileId != 0) {
        auto const file = fileInfos.find(info.fileId);
        if (file != fileInfos.end()) {
            if (!file->file)
                raiseFile(info.fileId, storage);
            clip->file = file->file;
        }
    }
    info.clip = clip;
    info.data.clear();
    info.blobs.clear();
    clipInfoOf.insert(clip, &info);
}

void Controller::raiseFile(long long id, Serialize::ObjectStorage& storage)
{
    auto const found = fileInfos.find(id);
    if (found == fileInfos.end() || found->file)
        return;
    FileInfo& info = *found;
    Media::File* file = Details::readRecord<Media::File>(info.data, info.blobs, storage);
    if (!file)
        return;
    info.file = file;
    info.data.clear();
    info.blobs.clear();
    fileInfoOf.insert(file, &info);
}

void Controller::forgetClip(long long id)
{
    forgetClips({id});
}

void Controller::forgetClips(std::vector<long long> const& ids)
{
    bool any = false;
    for (long long id : ids) {
        auto const found = clipInfos.find(id);
        if (found == clipInfos.end())
            continue;
        if (found->clip)
            clipInfoOf.remove(found->clip);
        clipInfos.erase(found);
        any = true;
    }
    // Once for all: what files are needed only shrinks as clips go.
    if (any)
        cleanupFileInfos();
}

void Controller::forgetFile(long long id)
{
    auto const found = fileInfos.find(id);
    if (found == fileInfos.end())
        return;
    if (found->file)
        fileInfoOf.remove(found->file);
    fileInfos.erase(found);
}

void Controller::cleanupFileInfos()
{
    std::set<long long> needed;
    for (ClipInfo const& info : qAsConst(clipInfos)) {
        if (info.fileId != 0)
            needed.insert(info.fileId);
        if (info.clip && info.clip->file) {
            auto const file = fileInfoOf.constFind(info.clip->file);
            if (file != fileInfoOf.constEnd())
                needed.insert(file.value()->id);
        }
    }
    QList<long long> unneeded;
    for (auto it = fileInfos.constBegin(); it != fileInfos.constEnd(); ++it) {
        if (!needed.count(it.key()))
            unneeded.append(it.key());
    }
    for (long long id : qAsConst(unneeded))
        forgetFile(id);
}

void holdClipId(Controller& controller, long long id)
{
    auto const found = controller.clipInfos.find(id);
    if (found != controller.clipInfos.end())
        ++found->references;
}

void holdClipIds(Controller& controller, Controller::Timings const& timings)
{
    // Both ascend by id: one walk instead of a look-up per id.
    auto info = controller.clipInfos.begin();
    for (auto it = timings.constBegin(); it != timings.constEnd() && info != controller.clipInfos.end(); ++it) {
        while (info != controller.clipInfos.end() && info.key() < it.key())
            ++info;
        if (info != controller.clipInfos.end() && info.key() == it.key())
            ++info->references;
    }
}

void releaseClipIds(Controller& controller, Controller::Timings const& timings, std::vector<long long>& forgotten)
{
    auto info = controller.clipInfos.begin();
    for (auto it = timings.constBegin(); it != timings.constEnd() && info != controller.clipInfos.end(); ++it) {
        while (info != controller.clipInfos.end() && info.key() < it.key())
            ++info;
        if (info != controller.clipInfos.end() && info.key() == it.key() && info->references > 0
            && info->references-- == 1)
            forgotten.push_back(it.key());
    }
}

void releaseClipId(Controller& controller, long long id)
{
    auto const found = controller.clipInfos.find(id);
    if (found == controller.clipInfos.end() || found->references <= 0)
        return;
    if (found->references-- == 1)
        controller.forgetClip(id);
}

long long clipIdOf(Controller& controller, Timeline::Clip const* clip)
{
    if (!clip)
        return 0;
    auto const found = controller.clipInfoOf.constFind(clip);
    if (found != controller.clipInfoOf.constEnd())
        return found.value()->id;
    controller.rememberClip(clip);
    return controller.clipInfoOf.value(clip)->id;
}

long long fileIdOf(Controller& controller, Media::File const* file)
{
    if (!file)
        return 0;
    controller.rememberFile(file);
    return controller.fileInfoOf.value(file)->id;
}

} // namespace State
