#include "ArchiveTestRecords.h"

#include "Serialize/Cloner.h"
#include "Serialize/Trash.h"
#include "Slideshow/Object.h"
#include "Slideshow/Slide.h"
#include "Types/Blob.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <gtest/gtest.h>

#include <QColor>

using namespace ArchiveTest;

TEST(ArchiveCloner, NullGivesNull)
{
    Serialize::Cloner cloner;
    EXPECT_EQ(cloner.cloneImpl(nullptr), nullptr);
}

TEST(ArchiveCloner, CopyIsDeepWithNewIdsSharingAndCycles)
{
    Node root, shared;
    root.children = {&shared, &shared};
    shared.next = &root;
    root.number = 3;

    Serialize::Cloner cloner;
    Node* copy = cloner.clone(&root);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &root);
    EXPECT_NE(copy->id, root.id);
    EXPECT_EQ(copy->number, 3);
    ASSERT_EQ(copy->children.size(), 2u);
    EXPECT_EQ(copy->children[0], copy->children[1]);
    EXPECT_NE(copy->children[0], &shared);
    EXPECT_EQ(copy->children[0]->next, copy);
    deleteGraph(copy);
}

TEST(ArchiveCloner, TwoClonesAreIndependent)
{
    QPixmap pixmap(2, 2);
    pixmap.fill(Qt::yellow);
    Types::Image const image(pixmap);
    Node node;
    node.image = &image;

    Serialize::Cloner cloner;
    Node* first = cloner.clone(&node);
    Node* second = cloner.clone(&node);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    ASSERT_NE(first->image, nullptr);
    ASSERT_NE(second->image, nullptr);
    EXPECT_NE(first->image, second->image);
    EXPECT_NE(first->image, &image);
    delete first;
    delete second;
}

TEST(ArchiveCloner, CloneKeepsItsContentAfterTheClonerIsGone)
{
    Types::String const name(QStringLiteral("slide name"));
    Types::Blob const blob(QByteArray("blob"));
    QPixmap pixmap(2, 2);
    pixmap.fill(Qt::red);
    Types::Image const image(pixmap);
    Node node;
    node.name = &name;
    node.blob = &blob;
    node.image = &image;
    Node child;
    child.name = &name;
    node.next = &child;

    Node* copy = nullptr;
    {
        Serialize::Cloner cloner;
        copy = cloner.clone(&node);
    }
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->name, nullptr);
    EXPECT_EQ(*copy->name, name);
    EXPECT_EQ(*copy->blob, blob);
    EXPECT_EQ(copy->image->toImage().pixelColor(1, 1), QColor(Qt::red));

    // Any record of the copy, and copies of it, keep the content alive.
    Node const* copiedChild = copy->next;
    Node const keep(*copiedChild);
    delete copy;
    delete copiedChild;
    ASSERT_NE(keep.name, nullptr);
    EXPECT_EQ(*keep.name, name);
}

TEST(ArchiveCloner, SlideshowCloneNeedsNoCloner)
{
    Types::String const name(QStringLiteral("beach"));
    Slideshow::Object show;
    Slideshow::Slide slide;
    slide.name = &name;
    show.slides = {&slide};

    Slideshow::Object* copy = Serialize::Cloner().clone(&show);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->slides.size(), 1u);
    ASSERT_NE(copy->slides[0]->name, nullptr);
    EXPECT_EQ(*copy->slides[0]->name, QStringLiteral("beach"));
    delete copy->slides[0];
    delete copy;
}

namespace {
int s_destroyed = 0;
struct Counted : Part
{
    ~Counted() override { ++s_destroyed; }
};
} // namespace

TEST(ArchiveTrash, HoldsEachRecordOnceAndDestroysItOnce)
{
    s_destroyed = 0;
    {
        Serialize::Trash trash;
        auto* record = new Counted;
        trash.push(record);
        trash.push(record);
        trash.push(nullptr);
        EXPECT_EQ(trash.size(), 1u);
        EXPECT_EQ(s_destroyed, 0);
    }
    EXPECT_EQ(s_destroyed, 1);
}

TEST(ArchiveTrash, ClearDestroysAndStaysUsable)
{
    s_destroyed = 0;
    Serialize::Trash trash;
    trash.push(new Counted);
    trash.push(new Counted);
    trash.clear();
    EXPECT_EQ(s_destroyed, 2);
    EXPECT_EQ(trash.size(), 0u);
    trash.push(new Counted);
    EXPECT_EQ(trash.size(), 1u);
    trash.clear();
    EXPECT_EQ(s_destroyed, 3);
}
