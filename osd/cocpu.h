// Operating-system glue: the processors the process may run on.
#pragma once

// The number of processors the calling process may use: its CPU affinity
// set (which also reflects cpusets and containers), else the processors
// online, else 1. Never below 1.
int osd_processor_count();
