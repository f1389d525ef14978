#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

#include "config/config_thread.h"
#include "config/shell_config.h"

namespace gearloom {
namespace {

struct ThreadFacts {
  std::size_t stackSize = 0;
  std::string name;
  pthread_t thread{};
};

ThreadFacts currentThread() {
  ThreadFacts facts;
  facts.thread = pthread_self();
  pthread_attr_t attributes;
  pthread_getattr_np(facts.thread, &attributes);
  pthread_attr_getstacksize(&attributes, &facts.stackSize);
  pthread_attr_destroy(&attributes);
  char name[16] = {};
  pthread_getname_np(facts.thread, name, sizeof name);
  facts.name = name;
  return facts;
}

// New threads get a small stack by default here, so only an explicit size gives 8 MiB.
class SmallDefaultStack {
 public:
  SmallDefaultStack() {
    pthread_getattr_default_np(&saved_);
    pthread_attr_t small;
    pthread_attr_init(&small);
    pthread_attr_setstacksize(&small, 256 * 1024);
    pthread_setattr_default_np(&small);
    pthread_attr_destroy(&small);
  }
  ~SmallDefaultStack() {
    pthread_setattr_default_np(&saved_);
    pthread_attr_destroy(&saved_);
  }

 private:
  pthread_attr_t saved_;
};

TEST(ConfigThreadTest, BuildsTheConfigurationOnANamedThreadWithAn8MiBStack) {
  SmallDefaultStack smallDefault;
  ThreadFacts builder;
  const ShellConfig config = buildConfigOrExit(EmbeddedAssets, [&builder](AssetTable assets) {
    builder = currentThread();
    return buildShellConfig(assets);
  });

  EXPECT_EQ(CONFIG_THREAD_STACK, 8388608u);
  EXPECT_EQ(builder.stackSize, CONFIG_THREAD_STACK);
  EXPECT_EQ(builder.name, "config-builder");
  EXPECT_FALSE(pthread_equal(builder.thread, pthread_self()));
  EXPECT_EQ(config.productName, "Gearloom");
}

}  // namespace
}  // namespace gearloom
