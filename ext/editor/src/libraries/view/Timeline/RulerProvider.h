#pragma once

#include "Ruler/View.h"

#include <QObject>

#include <memory>

// Owns the editor's one ruler object: the beat marks the ruler shows, which the ruler controller
// writes as change requests this owner applies.
class RulerProvider : public QObject, public Ruler::View
{
    Q_OBJECT

public:
    explicit RulerProvider(QObject* parent = nullptr);
    ~RulerProvider() override;

    Ruler::Object const* ruler() const { return m_ruler.get(); }

private:
    std::unique_ptr<Ruler::Object> m_ruler;
};
