/*
 * Exercises both save paths of StorageExtension: Update opens a record and writes it within the
 * same call, or queues a background save and then hands a waiting request to the worker.
 */
#include "data/StorageTestMono.h"

#include "data/StorageExtension.h"
#include "engine/input/Input.h"

using namespace engine;

void StorageTestMono::Start() {
    StorageExtension::Init();
}

void StorageTestMono::Update() {
    if (Input::GetKeyDown(KeyCode::A)) {
        StorageExtension::BeginSaveJson("myTest", StorageExtension::StorageType::FileIO, true);
        StorageExtension::SetJsonData("name", "storage test");
        StorageExtension::SetJsonData("age", "29");
    }
    // Also closes the record opened above, so no EndSaveJson call is needed.
    StorageExtension::NormalSaveUpdate();
    if (Input::GetKeyDown(KeyCode::S)) {
        StorageExtension::ThreadSave(1, &StorageTestMono::GetData, "threadSaveTest", true, "txt");
    }
    StorageExtension::MainThreadUpdate();
}

std::string StorageTestMono::GetData() {
    return R"({"thread": "saved"})";
}
