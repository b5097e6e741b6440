#include "State/ArchiveIO.h"

#include "Animation/Item.h"
#include "BeatDetection/Object.h"
#include "Bundle/DeserializeHolder.h"
#include "Bundle/ProjectBundle.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Overlay/Preset.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectStorage.h"
#include "Timeline/Clip.h"
#include "Transition/Object.h"

#include <glog/logging.h>

#include <exception>
#include <map>
#include <memory>
#include <typeinfo>

namespace State::Details {

template <class T>
T* readRecord(QByteArray const& bytes, QMap<QString, QByteArray> const& blobs, Serialize::ObjectStorage& storage)
{
    if (bytes.isEmpty())
        return nullptr;
    Serialize::ISerializable* root = nullptr;
    try {
        State::DeserializeHolder holder(bytes, blobs, storage);
        static_cast<Serialize::IDeserializer&>(holder) & root;
    } catch (std::exception const& error) {
        LOG(ERROR) << "Stored " << typeid(T).name() << " does not read back: " << error.what();
        return nullptr;
    }
    std::unique_ptr<Serialize::ISerializable> owned(root);
    T* typed = dynamic_cast<T*>(root);
    if (!typed) {
        if (root)
            LOG(ERROR) << "Stored record is not a " << typeid(T).name();
        return nullptr;
    }
    owned.release();
    return typed;
}

bool writeRecord(Serialize::ISerializable const* record, QByteArray& bytes, QMap<QString, QByteArray>& blobs)
{
    bytes.clear();
    if (!record)
        return true;
    try {
        State::WriteBundle(bytes, blobs, record);
        return true;
    } catch (std::exception const& error) {
        LOG(ERROR) << "Record cannot be archived: " << error.what();
        bytes.clear();
        return false;
    }
}

Serialize::ObjectStorage& keptStorage(void const* owner)
{
    static std::map<void const*, std::unique_ptr<Serialize::ObjectStorage>> storages;
    std::unique_ptr<Serialize::ObjectStorage>& storage = storages[owner];
    if (!storage)
        storage = std::make_unique<Serialize::ObjectStorage>();
    return *storage;
}

#define STATE_READ_RECORD(...)                                                                                         \
    template __VA_ARGS__* readRecord<__VA_ARGS__>(                                                                     \
        QByteArray const&, QMap<QString, QByteArray> const&, Serialize::ObjectStorage&);

STATE_READ_RECORD(Timeline::Clip)
STATE_READ_RECORD(Media::File)
STATE_READ_RECORD(Transition::Object)
STATE_READ_RECORD(Overlay::Preset)
STATE_READ_RECORD(BeatDetection::Object)
STATE_READ_RECORD(Effect::Object)
STATE_READ_RECORD(Animation::VolumeEnvelope)
STATE_READ_RECORD(Animation::TransformationEnvelope)

#undef STATE_READ_RECORD

} // namespace State::Details
