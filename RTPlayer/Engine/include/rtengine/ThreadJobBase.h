#pragma once

#include <rtengine/IThreadJob.h>

namespace Vorlix::Player {

class ThreadJobBase : public IThreadJob
{
public:
    explicit ThreadJobBase(std::string guid)
        : guid(std::move(guid))
    { }
    ~ThreadJobBase() override = default;

    void Release() override { delete this; }
    const std::string& GetGUID() const override { return guid; }
    unsigned long GetJobInstanceId() const override { return jobInstanceId; }
    void SetJobInstanceId(const unsigned long& id) override { jobInstanceId = id; }
    bool CanBeReplaced(IThreadJob*) override { return false; }

protected:
    unsigned long jobInstanceId = 0;
    std::string guid;
};

} // namespace Vorlix::Player
