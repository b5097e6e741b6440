#include "PersistentCollection/PersistentItemController.h"

#include "Import/Object.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Bundle/PresetBundle.h"
#include "Translation/Translator.h"
#include "Types/Image.h"

#include <glog/logging.h>

#include <QDir>
#include <QFileInfo>

#include <deque>
#include <typeinfo>

namespace EditorCollection {

namespace Details {

namespace {

// The canonical form of an existing folder reached without symbolic links, or empty.
QString realFolder(QString const& path)
{
    QFileInfo const info(path);
    if (!info.exists() || !info.isDir())
        return {};
    QString const canonical = info.canonicalFilePath();
    // A link anywhere on the way makes the canonical path differ from the cleaned absolute one.
    if (canonical.isEmpty() || canonical != QDir::cleanPath(info.absoluteFilePath()))
        return {};
    return canonical;
}

} // namespace

bool removeBundleFolder(QString const& folder, QStringList const& roots)
{
    QString const target = realFolder(folder);
    if (target.isEmpty())
        return false;
    bool inside = false;
    for (QString const& root : roots) {
        QString const realRoot = QFileInfo(root).canonicalFilePath();
        if (!realRoot.isEmpty() && target.startsWith(realRoot + QLatin1Char('/'))) {
            inside = true;
            break;
        }
    }
    if (!inside) {
        LOG(WARNING) << "Refusing to remove folder outside the user item folders: " << folder.toUtf8().constData();
        return false;
    }
    QDir dir(target);
    for (QString const& name : Bundle::presetBundleFiles()) {
        QFileInfo const file(dir.filePath(name));
        if (file.isSymLink() || file.isFile())
            QFile::remove(file.filePath());
    }
    for (QString const& sub : {QStringLiteral("images"), QStringLiteral("blob")}) {
        QFileInfo const info(dir.filePath(sub));
        if (info.isDir() && !info.isSymLink())
            dir.rmdir(sub);
    }
    return QDir().rmdir(target);
}

} // namespace Details

namespace {

template <class T> void fixupItem(PersistentItem<T>*)
{ }

QString const& defaultFont()
{
    static QString const font = QStringLiteral("Lucida Grande");
    return font;
}

// Stock titles name the platform's default font by a placeholder.
template <> void fixupItem(PersistentItem<Overlay::Preset>* item)
{
    if (!item || !item->item)
        return;
    auto* preset = const_cast<Overlay::Preset*>(item->item);
    std::string const placeholder = "__default_platform_font__";
    std::string const font = defaultFont().toStdString();
    for (Overlay::Item& overlay : preset->items) {
        std::string& text = overlay.text;
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + font.size()))
            text.replace(at, placeholder.size(), font);
    }
}

} // namespace

template <class T>
PersistentItemController<T>::PersistentItemController(QStringList removableRoots)
    : PubSub::Agent("PersistentItemController")
    , m_roots(std::move(removableRoots))
{
    this->subscribeAll(typeid(PersistentItem<T>).name());
}

template <class T> PersistentItemController<T>::~PersistentItemController()
{
    this->unsubscribeAll(typeid(PersistentItem<T>).name());
    m_bundles.clear();
}

template <class T> void PersistentItemController<T>::fixup(PersistentItem<T>* item)
{
    fixupItem(item);
}

template <class T> void PersistentItemController<T>::notify(LoadPersistentItemRequest<T> const& request)
{
    std::deque<PersistentItem<T>> answer;
    for (QString const& folder : Bundle::findBundles(QString::fromUtf8(request.path.c_str()))) {
        PersistentItem<T>* item = nullptr;
        if (!Bundle::load(folder, item) || !item)
            continue;
        fixup(item);
        answer.push_back(*item);
        for (auto const& [key, text] : item->customStrings)
            Translator::registerTranslation(key, Types::String(QString::fromUtf8(text.c_str())));
        if (item->item) {
            m_bundles[item->item] = folder;
            this->subscribe(item->item);
        }
        delete item;
    }
    this->publish(LoadPersistentItemNotification<T>(request.object, std::move(answer)));
}

template <class T> void PersistentItemController<T>::notify(StorePersistentItemRequest<T> const& request)
{
    bool const stored = Bundle::store(QString::fromUtf8(request.path.c_str()), request.object);
    this->publish(StorePersistentItemNotification<T>(request.object, stored));
}

template <class T> void PersistentItemController<T>::notify(RemovePersistentItemRequest<T> const& request)
{
    T const* item = request.object;
    auto it = m_bundles.find(item);
    if (it != m_bundles.end()) {
        if (!it->second.isEmpty())
            Details::removeBundleFolder(it->second, m_roots);
        m_bundles.erase(it);
    }
    this->unsubscribe(item);
}

template class PersistentItemController<Overlay::Preset>;
template class PersistentItemController<Import::Object>;

} // namespace EditorCollection
