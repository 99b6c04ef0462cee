#pragma once

struct Lead {};
