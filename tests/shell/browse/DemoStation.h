#pragma once

#include "data/files/FABRICAN.h"
#include "data/files/REPRESEN.h"
#include "platform/rt/Context.h"

// A context of its own with both demo files open (made when missing): another station
// writing or reading them.
struct DemoStation
{
    rt::Context context;
    rt::ContextScope scope{context};
    DemoStation()
    {
        for (files::DataFile *file : {static_cast<files::DataFile *>(&data::FABRICAN),
                                      static_cast<files::DataFile *>(&data::REPRESEN)})
            if (!file->open()) {
                file->createIfMissing();
                file->open();
            }
    }
    ~DemoStation()
    {
        data::FABRICAN.close();
        data::REPRESEN.close();
    }
    DemoStation(const DemoStation &) = delete;
    DemoStation &operator=(const DemoStation &) = delete;
};
