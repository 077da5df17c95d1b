/*
 * Calls the framework's host wrappers after binding has found no host function and the client is
 * null, and checks that they give neutral answers: false, an empty string or zero.
 */
#include <gtest/gtest.h>

#include "framework/RT_API.h"
#include "framework/VFSAPI.h"

// This test program exports no host functions: every wrapper must quietly do nothing.
TEST(Binders, WithoutHostExportsEverythingDoesNothing) {
  // The client pointer is global, so it is put back at the end.
  rt::IClient* saved = rt::Client;
  rt::BindClientFunctions();
  EXPECT_EQ(rt::ClientFunction("ClientAPI_GetClientInterface"), nullptr);
  rt::Client = nullptr;
  EXPECT_FALSE(rt::HostFileExists("/etc/hostname"));
  EXPECT_FALSE(rt::VFS_FileExists("/etc/hostname"));
  EXPECT_EQ(rt::VFS_ExtractFileName("/a/b.txt"), "");
  rt::TVFSFileRecord file{};
  rt::VFSAssignFile(file, "/tmp/x");
  // Starts at 5 so that the 0 below must have been written by the read.
  std::int32_t done = 5;
  char buffer[8];
  rt::VFSBlockRead(file, buffer, sizeof buffer, done);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(rt::VFS_IOResult(), 0);
  char parameters[] = "A=1";
  EXPECT_FALSE(rt::RunProcess("Sim:StopSimulator", parameters, sizeof parameters, nullptr));
  EXPECT_STREQ(parameters, "A=1");
  EXPECT_FALSE(rt::GetCurrentView());
  rt::SetStatusBarText(2, "nothing happens");
  rt::Client = saved;
}
