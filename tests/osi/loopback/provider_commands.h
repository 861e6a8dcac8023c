// Message ids understood by the test provider program (osi_test_provider).
#pragma once

enum ProviderCommand
{
    // Replies kArgument0, kArgument2 and kArgumentCount with argv[0],
    // argv[2] and argc as text.
    kReportArguments = 100,
    kArgument0 = 101,
    kArgument2 = 102,
    kArgumentCount = 103,
    // Data: a 32-bit count n. Replies n kBatchItem messages, data 0 to
    // n - 1 as 32-bit integers, in one packet.
    kBatch = 200,
    kBatchItem = 201,
    // Ends the provider at once, without its close message.
    kCrash = 300,
    // From now on the host's close message is ignored; acknowledged with
    // kIgnoreCloseAck.
    kIgnoreClose = 400,
    kIgnoreCloseAck = 401,
    // Every other message comes back with its id plus kEchoOffset.
    kEchoOffset = 1000,
};
